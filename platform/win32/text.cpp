// Win32 backend: the program's UTF-8 texts for the ANSI calls.

#include "platform/win32/text.h"

#include <windows.h>

#include <vector>

constexpr UINT centralEuropeanCodePage = 1250;

std::string toWindows1250(const char* utf8)
{
    // The length -1 makes both conversions include the terminating zero, so an empty text gives 1
    // and 0 means failure.
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (wideLength <= 0)
        return utf8;
    std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), wideLength);
    const int length = WideCharToMultiByte(centralEuropeanCodePage, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return utf8;
    // For "č" the input is three bytes with its zero, wide holds two units and length is 2;
    // dropping the zero leaves one byte.
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(centralEuropeanCodePage, 0, wide.data(), -1, text.data(), length, nullptr, nullptr);
    text.pop_back(); // the terminating zero
    return text;
}
