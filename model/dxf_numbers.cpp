#include "model/dxf_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Cursor {
    const char* at;
    const char* end;

    bool sees(char c) const { return at != end && *at == c; }
    bool seesDigit() const { return at != end && isDigit(*at); }
    void skipSpace()
    {
        while (at != end && isSpace(*at))
            ++at;
    }
    // Takes a '+' or '-'; true for '-'.
    bool takeSign()
    {
        if (sees('+') || sees('-'))
            return *at++ == '-';
        return false;
    }
    size_t skipDigits()
    {
        const char* from = at;
        while (seesDigit())
            ++at;
        return static_cast<size_t>(at - from);
    }
};

// For a number out of the float range: whether it is too large rather than
// too small, told by the decimal position of its first significant digit.
bool isTooLarge(const char* number, const char* end)
{
    Cursor c{number, end};
    while (c.sees('0'))
        ++c.at;
    long position = static_cast<long>(c.skipDigits()) - 1;
    if (position < 0 && c.sees('.')) {
        ++c.at;
        while (c.sees('0')) {
            ++c.at;
            --position;
        }
    }
    while (c.seesDigit() || c.sees('.'))
        ++c.at;
    if (c.sees('e') || c.sees('E')) {
        ++c.at;
        const bool negative = c.takeSign();
        long exponent = 0;
        for (; c.seesDigit(); ++c.at)
            if (exponent < 1000000)
                exponent = exponent * 10 + (*c.at - '0');
        position += negative ? -exponent : exponent;
    }
    return position >= 0;
}

} // namespace

int32_t parseDxfInteger(std::string_view text)
{
    Cursor c{text.data(), text.data() + text.size()};
    c.skipSpace();
    const bool negative = c.takeSign();
    const char* digits = c.at;
    if (c.skipDigits() == 0)
        return 0;
    uint32_t magnitude = 0;
    if (std::from_chars(digits, c.at, magnitude).ec == std::errc::result_out_of_range ||
        magnitude > uint32_t{std::numeric_limits<int32_t>::max()} + (negative ? 1u : 0u))
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    return negative ? static_cast<int32_t>(0u - magnitude) : static_cast<int32_t>(magnitude);
}

float parseDxfReal(std::string_view text)
{
    Cursor c{text.data(), text.data() + text.size()};
    c.skipSpace();
    const bool negative = c.takeSign();
    const char* number = c.at;
    size_t digits = c.skipDigits();
    if (c.sees('.')) {
        ++c.at;
        digits += c.skipDigits();
    }
    if (digits == 0)
        return 0.0f;
    if (c.sees('e') || c.sees('E')) {
        // An exponent counts only with at least one digit.
        Cursor exponent{c.at + 1, c.end};
        exponent.takeSign();
        if (exponent.skipDigits() > 0)
            c.at = exponent.at;
    }
    // from_chars takes no '+' and would take "inf" and "nan": it only sees
    // the unsigned number found above.
    float value = 0.0f;
    if (std::from_chars(number, c.at, value, std::chars_format::general).ec == std::errc::result_out_of_range)
        value = isTooLarge(number, c.at) ? std::numeric_limits<float>::infinity() : 0.0f;
    return negative ? -value : value;
}
