#include "model/dxf_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Integers below 2^24 and powers of ten up to 10^10 are exact as floats.
constexpr uint32_t exactMantissa = 1u << 24;
constexpr int exactPowers = 11;
constexpr float powersOfTen[exactPowers] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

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
    // The digits as an integer and the number of them after the point, for
    // the common short numbers that need no general conversion.
    uint32_t mantissa = 0;
    int fractionDigits = 0;
    bool exact = true;
    size_t digits = 0;
    const auto takeDigits = [&](bool fraction) {
        for (; c.seesDigit(); ++c.at, ++digits) {
            if (mantissa >= exactMantissa / 10) {
                exact = false;
                continue;
            }
            mantissa = mantissa * 10 + static_cast<uint32_t>(*c.at - '0');
            fractionDigits += fraction ? 1 : 0;
        }
    };
    takeDigits(false);
    if (c.sees('.')) {
        ++c.at;
        takeDigits(true);
    }
    if (digits == 0)
        return 0.0f;
    if (c.sees('e') || c.sees('E')) {
        // An exponent counts only with at least one digit.
        Cursor exponent{c.at + 1, c.end};
        exponent.takeSign();
        if (exponent.skipDigits() > 0) {
            c.at = exponent.at;
            exact = false;
        }
    }
    // Both the digits and the power of ten are exact floats, so a single
    // division rounds correctly.
    if (exact && fractionDigits < exactPowers) {
        const float value = static_cast<float>(mantissa) / powersOfTen[fractionDigits];
        return negative ? -value : value;
    }
    // from_chars takes no '+' and would take "inf" and "nan": it only sees
    // the unsigned number found above.
    float value = 0.0f;
    if (std::from_chars(number, c.at, value, std::chars_format::general).ec == std::errc::result_out_of_range)
        value = isTooLarge(number, c.at) ? std::numeric_limits<float>::infinity() : 0.0f;
    return negative ? -value : value;
}
