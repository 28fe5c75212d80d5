/*
 * Checks formatNumber4, which writes a double as short text with four significant digits, in two
 * ways. Hand-written tables pin the rounding, the choice between fixed and exponent form, the ends
 * of the range and the values that are not finite. After them, large sets of doubles go through
 * expectMatchesReference, which compares each text with the one from the big-integer formatter in
 * exact_reference. The random sets use fixed seeds, so a failing value comes up again on the next
 * run.
 */
#include "scene/format_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/scene/exact_format_reference.h"

namespace {

struct Case {
    double value;
    const char* text;
};

// The returned string ends at the first null, so formatNumber4 has to terminate its text.
std::string format(double value)
{
    // Eleven characters for the longest text, such as "-1.798e+308", and one for the terminator.
    char buffer[12];
    formatNumber4(value, buffer);
    return buffer;
}

// A failure shows the value in hexadecimal, which tells neighbouring doubles apart where a short
// decimal would print them alike.
void expectTexts(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(format(c.value), c.text) << "value " << std::hexfloat << c.value;
}

// Trailing zeros go but the point stays, so 200.0 gives "200."; with four whole digits there is no
// point at all, so 1234.5 gives "1235".
TEST(FormatNumber4, WritesStatusRowNumbers)
{
    expectTexts({
        {0.0, "0."},
        {0.8, "0.8"},
        {0.25, "0.25"},
        {0.05, "5.e-002"},
        {0.0999, "9.99e-002"},
        {0.099996, "1.e-001"},
        {3.14159, "3.142"},
        {16.666666, "16.67"},
        {25.0, "25."},
        {99.996, "100."},
        {200.0, "200."},
        {1234.5, "1235"},
        {9999.7, "10000"},
        {12345.0, "1.235e+004"},
        {-2.5, "-2.5"},
        {1.0, "1."},
        {10.5, "10.5"},
        {0.5, "0.5"},
        {9999.4, "9999"},
        {-0.05, "-5.e-002"},
        {-1e-5, "-1.e-005"},
        {1e100, "1.e+100"},
    });
}

// Rounding the exact value of 1.0065 once would give 1.006; going through 17 digits first makes it
// 1.0065000000000000, and the second rounding gives 1.007.
TEST(FormatNumber4, RoundsTheSeventeenDigitValueNotTheExactOne)
{
    expectTexts({
        // Just below a four-digit half: 17 digits round up to the half, which
        // then rounds up again.
        {1.0065, "1.007"},     // 1.00649999999999995…
        {10.045, "10.05"},     // 10.04499999999999992…
        {0.10045, "0.1005"},   // 0.100449999999999997…
        {100.05, "100.1"},     // 100.049999999999997…
        {1.0045e-8, "1.005e-008"},
        // Below the half by more than the 17th digit: stays down.
        {9.9995, "9.999"},     // 9.99949999999999938…
        // Digits 6 to 17 are nines, the 18th is 4 and the 19th 7: cutting at
        // the 18th digit keeps it down, rounding there first would not.
        {1.1735e-309, "1.173e-309"},
        // Rounding to 17 digits carries out of the first digit.
        {1e-79, "1.e-079"},    // 9.999999999999999998…e-80
    });
}

// The unrounded value decides: 9999.5 is below 10000, so it stays fixed and becomes "10000", while
// 10000.0 itself gives "1.e+004". Likewise 0.0999995 keeps the exponent form although it rounds to
// 0.1.
TEST(FormatNumber4, ChoosesTheFormBeforeRoundingToFourDigits)
{
    expectTexts({
        {std::nextafter(0.1, 0.0), "1.e-001"},
        {0.1, "0.1"},
        {0.099995, "1.e-001"},
        {0.0999995, "1.e-001"},
        {0.99995, "1."},
        {99.995, "100."},
        {999.95, "1000."},
        {9999.5, "10000"},
        {std::nextafter(10000.0, 0.0), "10000"},
        {10000.0, "1.e+004"},
    });
}

TEST(FormatNumber4, CoversTheWholeDoubleRange)
{
    expectTexts({
        {DBL_MAX, "1.798e+308"},
        {-DBL_MAX, "-1.798e+308"},  // the longest text: 11 characters
        {DBL_MIN, "2.225e-308"},
        {std::numeric_limits<double>::denorm_min(), "4.941e-324"},
        {-std::numeric_limits<double>::denorm_min(), "-4.941e-324"},
        {-0.0, "0."},
    });
}

// These stand only in a table: the reference would expand their exponent bits like those of an
// ordinary number, so the comparison sets must stay finite.
TEST(FormatNumber4, NamesValuesThatAreNotFinite)
{
    expectTexts({
        {HUGE_VAL, "inf"},
        {-HUGE_VAL, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    });
}

// Compares with the big-integer reference, and checks that nothing is written
// past the 12 chars the caller provides.
void expectMatchesReference(const std::vector<double>& values)
{
    int mismatches = 0;
    for (const double value : values) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        formatNumber4(value, buffer);
        const std::string expected = exact_reference::format(value);
        // The terminator must lie in the first 12 chars and the four after them must still hold
        // their '#'. Testing this first also keeps the string comparison below from running off an
        // unterminated buffer.
        const bool fits = std::memchr(buffer, '\0', 12) != nullptr && std::memcmp(buffer + 12, "####", 4) == 0;
        if (fits && expected == buffer)
            continue;
        // Only the first ten mismatches are printed, but all are counted for the final check.
        if (++mismatches <= 10)
            ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value << "): expected \""
                          << expected << "\", got \"" << std::string(buffer, fits ? std::strlen(buffer) : 16)
                          << "\"";
    }
    EXPECT_EQ(mismatches, 0) << "of " << values.size() << " values";
}

// value and its two neighbours on either side, those that are finite.
void addWithNeighbours(std::vector<double>& values, double value)
{
    double below = value;
    double above = value;
    values.push_back(value);
    for (int step = 0; step < 2; ++step) {
        // Each step starts from the last, giving two distinct neighbours a side. Above DBL_MAX the
        // step reaches infinity and is dropped; around zero the steps cross into the other sign.
        below = std::nextafter(below, -HUGE_VAL);
        above = std::nextafter(above, HUGE_VAL);
        for (const double neighbour : {below, above})
            if (std::isfinite(neighbour))
                values.push_back(neighbour);
    }
}

// The double nearest to the decimal text, if it is a nonzero finite one.
bool parseDecimal(const char* text, double& value)
{
    // Text out of range, such as 99995e304, comes back as an error, and the callers skip it.
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    return error == std::errc{} && value != 0.0;
}

TEST(FormatNumber4MatchesExactReference, RandomBitPatternsOfEveryExponent)
{
    std::mt19937_64 random(20240611);
    std::vector<double> values;
    while (values.size() < 80000) {
        // Random bits spread the values evenly over the binary exponents, about 39 for each;
        // infinities and NaNs are drawn again.
        const auto value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            values.push_back(value);
    }
    expectMatchesReference(values);
}

TEST(FormatNumber4MatchesExactReference, RandomValuesAroundTheFixedForm)
{
    std::mt19937_64 random(7);
    // The power of ten is drawn evenly, from 0.001 to a million, so each decade gets a like share
    // and the fixed form, 0.1 up to 10000, has exponent form on both sides.
    std::uniform_real_distribution<double> decade(-3.0, 6.0);
    std::vector<double> values;
    for (int i = 0; i < 50000; ++i) {
        const double magnitude = std::pow(10.0, decade(random));
        values.push_back(random() % 2 == 0 ? magnitude : -magnitude);
    }
    expectMatchesReference(values);
}

TEST(FormatNumber4MatchesExactReference, FourDigitHalvesAndTheirNeighbours)
{
    // d.ddd5 × 10^k, where both roundings decide, most of them around the
    // fixed form and the rest over the whole range.
    std::mt19937_64 random(99);
    std::uniform_int_distribution<int> fourDigits(1000, 9999);
    // The digits are written as a whole number, so exponents -5 to -1 give the fixed form:
    // 10005e-5 is 0.10005 and 99995e-1 is 9999.5.
    std::uniform_int_distribution<int> nearExponent(-8, 6);
    std::uniform_int_distribution<int> anyExponent(-327, 304);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const int exponent = i % 3 == 0 ? anyExponent(random) : nearExponent(random);
        char text[32];
        // With 1234 and -3 the text is "12345e-3", or 12.345. Signs alternate while every third
        // exponent is a wide one, so both ranges get both signs.
        std::snprintf(text, sizeof text, "%s%d5e%d", i % 2 == 0 ? "" : "-", fourDigits(random), exponent);
        double value = 0.0;
        if (parseDecimal(text, value))
            addWithNeighbours(values, value);
    }
    expectMatchesReference(values);
}

TEST(FormatNumber4MatchesExactReference, BoundariesPowersOfTenAndExtremes)
{
    std::vector<double> values;
    for (const double value : {9.9995, 99.995, 999.95, 9999.5, 0.99995, 0.099995, 0.0999995, 0.09999949999999999,
                               0.1, 10000.0, 1.0065, 1.1735e-309, DBL_MAX, DBL_MIN, 0.0,
                               std::numeric_limits<double>::denorm_min()})
        addWithNeighbours(values, value);
    // 1e-323 is the smallest power of ten that does not round to zero as a double, and 1e308 the
    // largest that is finite.
    for (int exponent = -323; exponent <= 308; ++exponent) {
        char text[16];
        std::snprintf(text, sizeof text, "1e%d", exponent);
        double value = 0.0;
        if (parseDecimal(text, value))
            addWithNeighbours(values, value);
    }
    // Taken before the loop, which lengthens the vector it reads. Negating the zero also adds
    // -0.0, whose text has no sign.
    const size_t positiveCount = values.size();
    for (size_t i = 0; i < positiveCount; ++i)
        values.push_back(-values[i]);
    expectMatchesReference(values);
}

} // namespace
