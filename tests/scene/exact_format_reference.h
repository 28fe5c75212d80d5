#pragma once

// A second, deliberately slow formatter for the status-row numbers: it expands
// the double exactly into a base-10^9 big integer, reads its leading digits
// and applies the rounding rules with integer arithmetic, sharing nothing with
// the program's formatter.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace exact_reference {

constexpr uint32_t limbBase = 1000000000;

// Little-endian limbs in base 10^9.
using BigNumber = std::vector<uint32_t>;

// factor below 2^34, so a limb's product and carry stay within 64 bits.
inline void multiply(BigNumber& number, uint64_t factor)
{
    uint64_t carry = 0;
    // Through a plain pointer: vector iterators are slow in unoptimised builds.
    uint32_t* limbs = number.data();
    for (size_t i = 0, count = number.size(); i < count; ++i) {
        const uint64_t product = limbs[i] * factor + carry;
        carry = product / limbBase;
        limbs[i] = static_cast<uint32_t>(product - carry * limbBase);
    }
    while (carry != 0) {
        number.push_back(static_cast<uint32_t>(carry % limbBase));
        carry /= limbBase;
    }
}

// The leading digits of |value| (at least 18, exactly), with exponent such
// that |value| = 0.digits × 10^exponent.
struct ExactDecimal {
    std::string digits;
    int exponent = 0;
};

// The digits of number's top three limbs, at least 19 when it has that many
// (the rounding reads 18), and the count of all its digits.
inline ExactDecimal leadingDigits(const BigNumber& number)
{
    std::string digits = std::to_string(number.back());
    const auto wholeLimbs = static_cast<int>(number.size()) - 1;
    const int digitCount = static_cast<int>(digits.size()) + 9 * wholeLimbs;
    for (int i = wholeLimbs - 1; i >= 0 && i >= wholeLimbs - 2; --i) {
        char limb[10];
        std::snprintf(limb, sizeof limb, "%09u", number[static_cast<size_t>(i)]);
        digits += limb;
    }
    return {digits, digitCount};
}

inline ExactDecimal expand(double value)
{
    const auto bits = std::bit_cast<uint64_t>(value);
    const auto biasedExponent = static_cast<int>(bits >> 52 & 0x7ff);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    int binaryPower = -1074;
    if (biasedExponent != 0) {
        mantissa |= uint64_t{1} << 52;
        binaryPower = biasedExponent - 1075;
    }
    if (mantissa == 0)
        return {"0", 0};

    BigNumber number;
    for (uint64_t rest = mantissa; rest != 0; rest /= limbBase)
        number.push_back(static_cast<uint32_t>(rest % limbBase));
    if (binaryPower >= 0) {
        for (int left = binaryPower; left > 0; left -= 33)
            multiply(number, uint64_t{1} << (left < 33 ? left : 33));
        return leadingDigits(number);
    }
    // m × 2^-n is m × 5^n × 10^-n.
    for (int left = -binaryPower; left > 0; left -= 14) {
        uint64_t powerOfFive = 1;
        for (int i = 0; i < left && i < 14; ++i)
            powerOfFive *= 5;
        multiply(number, powerOfFive);
    }
    ExactDecimal exact = leadingDigits(number);
    exact.exponent += binaryPower;
    return exact;
}

inline std::string format(double value)
{
    const ExactDecimal exact = expand(value);
    const std::string padded = exact.digits + std::string(18, '0');
    int exponent = exact.exponent;

    // 17 digits as one integer, rounded half up by the 18th.
    uint64_t digits17 = std::stoull(padded.substr(0, 17)) + (padded[17] >= '5' ? 1 : 0);
    if (digits17 == 100000000000000000) {
        digits17 /= 10;
        ++exponent;
    }
    const bool exponentForm = exponent - 1 < -1 || exponent - 1 > 3;
    const uint64_t digits4 = digits17 / 10000000000000 + (digits17 / 1000000000000 % 10 >= 5 ? 1 : 0);

    std::string text;
    if (exponentForm) {
        uint64_t shown = digits4;
        if (shown == 10000) {
            shown = 1000;
            ++exponent;
        }
        const std::string four = std::to_string(shown);
        std::string mantissa = four.substr(0, 1) + "." + four.substr(1);
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        char power[16];
        std::snprintf(power, sizeof power, "e%c%03d", exponent - 1 < 0 ? '-' : '+', std::abs(exponent - 1));
        text = mantissa + power;
    } else {
        // digits4 is the value times 10^(4 - exponent): place the point that
        // many digits from the right, after at least one whole digit.
        const auto decimals = static_cast<size_t>(4 - exponent);
        text = std::to_string(digits4);
        if (text.size() < decimals + 1)
            text.insert(0, decimals + 1 - text.size(), '0');
        if (decimals > 0) {
            text.insert(text.size() - decimals, ".");
            text.erase(text.find_last_not_of('0') + 1);
        }
    }
    return value < 0.0 ? "-" + text : text;
}

} // namespace exact_reference
