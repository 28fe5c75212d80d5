#include "model/dxf_numbers.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include <fast_float/fast_float.h>

namespace {

// Powers of ten that are exact in double, and in float up to 10^10.
constexpr int maxPlainDigits = 19;
constexpr double doublePowersOfTen[maxPlainDigits + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                                          1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                                          1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
constexpr int maxFloatPower = 10;
constexpr float floatPowersOfTen[maxFloatPower + 1] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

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

// The eight characters from `text` as a number when all are digits, the
// many digits that CAD programs write taken eight at a time.
bool readEightDigits(const char* text, uint64_t& value)
{
    uint64_t word;
    std::memcpy(&word, text, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    // A byte below '0' turns the top bit of the difference on, one above
    // '9' that of the sum.
    if ((((word + 0x4646464646464646) | (word - 0x3030303030303030)) & 0x8080808080808080) != 0)
        return false;
    // The first character is the lowest byte: pairs, then fours, then all.
    word -= 0x3030303030303030;
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFF;
    value = (word * 10000 + (word >> 32)) & 0xFFFFFFFF;
    return true;
}

// Rounds digits / 10^fractionDigits (at most 19 digits in all) to the
// nearest float where that is quick and certain; false where fast_float has
// to decide.
bool roundPlainDecimal(uint64_t digits, int fractionDigits, float& value)
{
    // Both exact floats: a single division rounds correctly.
    if (digits < (uint32_t{1} << 24) && fractionDigits <= maxFloatPower) {
        value = static_cast<float>(digits) / floatPowersOfTen[fractionDigits];
        return true;
    }
    // In double the quotient is off by at most two units of its last place:
    // the digits round once, the division once. Rounding it on to float then
    // gives the nearest float unless a point halfway between two floats lies
    // within that distance, that is unless the 29 bits that float drops are
    // close to 1 followed by zeros.
    const double quotient = static_cast<double>(digits) / doublePowersOfTen[fractionDigits];
    constexpr uint64_t droppedMask = (uint64_t{1} << 29) - 1;
    constexpr uint64_t halfway = uint64_t{1} << 28;
    constexpr uint64_t margin = 3;
    // memcpy rather than std::bit_cast, which the browser build's library lacks.
    uint64_t bits = 0;
    std::memcpy(&bits, &quotient, sizeof bits);
    const uint64_t dropped = bits & droppedMask;
    if (dropped + margin - halfway <= 2 * margin)
        return false;
    value = static_cast<float>(quotient);
    return true;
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
    // The digits as an integer; it only counts with at most 19 of them.
    uint64_t digits = 0;
    const auto takeDigits = [&] {
        const char* from = c.at;
        for (uint64_t eight; c.end - c.at >= 8 && readEightDigits(c.at, eight); c.at += 8)
            digits = digits * 100000000 + eight;
        for (; c.seesDigit(); ++c.at)
            digits = digits * 10 + static_cast<uint64_t>(*c.at - '0');
        return static_cast<int>(c.at - from);
    };
    int digitCount = takeDigits();
    int fractionDigits = 0;
    if (c.sees('.')) {
        ++c.at;
        fractionDigits = takeDigits();
        digitCount += fractionDigits;
    }
    if (digitCount == 0)
        return 0.0f;
    float value = 0.0f;
    const bool plain = digitCount <= maxPlainDigits && !c.sees('e') && !c.sees('E');
    // fast_float rounds straight from the digits, never through a double,
    // and gives infinity or 0 out of the float range. It finds the digits
    // found above, so it cannot fail; the sign is ours, it only sees the
    // unsigned number.
    if (!(plain && roundPlainDecimal(digits, fractionDigits, value)))
        fast_float::from_chars(number, c.end, value);
    return negative ? -value : value;
}
