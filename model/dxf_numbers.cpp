#include "model/dxf_numbers.h"

#include <charconv>
#include <limits>

#include <fast_float/fast_float.h>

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
    // The sign is taken above, and fast_float would also take "inf" and
    // "nan": it only sees what starts with a digit or a point.
    if (!c.seesDigit() && !c.sees('.'))
        return 0.0f;
    // Rounds to the nearest float straight from the digits, never through a
    // double; out of the float range it gives infinity or 0.
    float value = 0.0f;
    if (fast_float::from_chars(c.at, c.end, value).ec != std::errc())
        return 0.0f;
    return negative ? -value : value;
}
