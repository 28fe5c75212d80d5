#include "scene/format_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace {

// The exact decimal expansion of a double has at most this many significant
// digits (the longest belong to the subnormals), so printing this many loses
// nothing and the digits below are truncated, never rounded.
constexpr int exactDigitCount = 767;
// "d." + the other digits + "e-324".
constexpr int exactTextSize = exactDigitCount + 8;
// The value is first rounded to this many significant digits, and that to the
// shown ones; the digit after the 17 decides their rounding.
constexpr int roundedDigitCount = 17;
constexpr int shownDigitCount = 4;
constexpr int keptDigitCount = roundedDigitCount + 1;

// The library of the browser build has no std::to_chars for double; its
// printf prints the same exact digits.
#if __cpp_lib_to_chars >= 201611L
char* printScientific(char* text, int size, double value, int precision)
{
    return std::to_chars(text, text + size, value, std::chars_format::scientific, precision).ptr;
}

char* printShortest(char* text, int size, double value) { return std::to_chars(text, text + size, value).ptr; }
#else
char* printScientific(char* text, int size, double value, int precision)
{
    const int length = std::snprintf(text, static_cast<size_t>(size), "%.*e", precision, value);
    return text + (length < 0 ? 0 : std::min(length, size - 1));
}

char* printShortest(char* text, int size, double value)
{
    const int length = std::snprintf(text, static_cast<size_t>(size), "%g", value);
    return text + (length < 0 ? 0 : std::min(length, size - 1));
}
#endif

// Rounds digits half up to their first count digits. A carry out of the first
// digit leaves "100..." and returns true: the caller raises the exponent.
bool roundHalfUp(char* digits, int count)
{
    if (digits[count] < '5')
        return false;
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits[0] = '1';
    return true;
}

// The first keptDigitCount significant digits of magnitude, cut off exactly,
// and the exponent with magnitude = 0.digits × 10^exponent. Zero gives zeros
// and 0.
int readExactDigits(double magnitude, char* digits)
{
    if (magnitude == 0.0) {
        for (int i = 0; i < keptDigitCount; ++i)
            digits[i] = '0';
        return 0;
    }
    char text[exactTextSize];
    const char* end = printScientific(text, exactTextSize, magnitude, exactDigitCount - 1);
    digits[0] = text[0];
    for (int i = 1; i < keptDigitCount; ++i)
        digits[i] = text[i + 1];

    // The text is like "d.ddd…e-05": the exponent's sign follows the digits,
    // the point and the 'e'.
    const char* sign = text + exactDigitCount + 2;
    int scientificExponent = 0;
    std::from_chars(sign + 1, end, scientificExponent);
    return (*sign == '-' ? -scientificExponent : scientificExponent) + 1;
}

// Drops the zeros that end the digits after a decimal point; the point itself
// is not a zero, so it stays.
char* dropTrailingZeros(char* end)
{
    while (end[-1] == '0')
        --end;
    return end;
}

char* writeExponentForm(char* out, const char* digits, int exponent)
{
    *out++ = digits[0];
    *out++ = '.';
    for (int i = 1; i < shownDigitCount; ++i)
        *out++ = digits[i];
    out = dropTrailingZeros(out);

    const int power = exponent - 1;
    *out++ = 'e';
    *out++ = power < 0 ? '-' : '+';
    const int magnitude = std::abs(power);
    *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

// wholeDigits before the point and decimals after it; places past the shown
// digits are zeros (a carry makes one place more).
char* writeFixedForm(char* out, const char* digits, int wholeDigits, int decimals)
{
    int place = 0;
    const auto nextDigit = [&] { return place < shownDigitCount ? digits[place++] : '0'; };
    if (wholeDigits == 0)
        *out++ = '0';
    for (int i = 0; i < wholeDigits; ++i)
        *out++ = nextDigit();
    if (decimals == 0)
        return out;
    *out++ = '.';
    for (int i = 0; i < decimals; ++i)
        *out++ = nextDigit();
    return dropTrailingZeros(out);
}

} // namespace

void formatNumber4(double value, char* buffer)
{
    if (!std::isfinite(value)) {
        *printShortest(buffer, 11, value) = '\0';
        return;
    }

    char digits[keptDigitCount];
    int exponent = readExactDigits(std::fabs(value), digits);
    if (roundHalfUp(digits, roundedDigitCount))
        ++exponent;

    char* out = buffer;
    if (value < 0.0)
        *out++ = '-';
    // The form follows the 17-digit value: below 0.1 or from 10000 on, the
    // exponent form, even when four digits round up into the other range.
    if (exponent < 0 || exponent > 4) {
        if (roundHalfUp(digits, shownDigitCount))
            ++exponent;
        out = writeExponentForm(out, digits, exponent);
    } else {
        const int decimals = shownDigitCount - exponent;
        const int wholeDigits = roundHalfUp(digits, shownDigitCount) ? exponent + 1 : exponent;
        out = writeFixedForm(out, digits, wholeDigits, decimals);
    }
    *out = '\0';
}
