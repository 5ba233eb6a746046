#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "json/NumberText.h"

namespace tabby {
namespace {

// The general format computed the slow, obvious way: printf rounds the exact
// value to `precision` digits, then the layout rules apply.
std::string Reference(double value, int precision) {
    if (value == 0) {
        return "0";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    std::string scientific = text;
    size_t e = scientific.find('e');
    int exponent = std::atoi(scientific.c_str() + e + 1);
    bool negative = scientific[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (scientific[i] != '.') {
            digits += scientific[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out(negative ? "-" : "");
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            size_t whole = static_cast<size_t>(exponent) + 1;
            std::string padded = digits;
            if (padded.size() < whole) {
                padded.append(whole - padded.size(), '0');
            }
            out += padded.substr(0, whole);
            if (padded.size() > whole) {
                out.append(".").append(padded, whole);
            }
        } else {
            out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out.append(".").append(digits, 1);
    }
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    return out.append(exponentText);
}

TEST(NumberTextTest, FloatsRoundToSevenDigitsExactly) {
    int checked = 0;
    for (uint64_t bits = 1; bits < 0x7F800000u; bits += 1237) {
        auto value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        ASSERT_EQ(NumberText::General(value, 7, "."), Reference(value, 7)) << bits;
        ++checked;
    }
    // Near 2^93 a float's spacing is wider than that of seven-digit decimals.
    for (float value = 9.90352e27f; value < 9.90353e27f; value = std::nextafter(value, 1e28f)) {
        ASSERT_EQ(NumberText::General(value, 7, "."), Reference(value, 7)) << value;
    }
    EXPECT_GT(checked, 1000000);
}

TEST(NumberTextTest, DoublesRoundToFifteenDigitsExactly) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 300000; ++i) {
        auto value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) {
            continue;
        }
        ASSERT_EQ(NumberText::General(value, 15, "."), Reference(value, 15)) << value;
    }
    for (double value : {0.1, 1.0 / 3, 2.0 / 3, 1e15, 1e21, 123456789012345.0, 5e-324, 1e-5, 0.0001,
                         9.999999999999999e22}) {
        EXPECT_EQ(NumberText::General(value, 15, "."), Reference(value, 15)) << value;
    }
}

TEST(NumberTextTest, SpecialValuesAndSeparators) {
    EXPECT_EQ(NumberText::General(-0.0, 15, "."), "0");
    EXPECT_EQ(NumberText::General(NAN, 15, "."), "NaN");
    EXPECT_EQ(NumberText::General(-INFINITY, 15, "."), "-Infinity");
    EXPECT_EQ(NumberText::General(-1234.5f, 7, ","), "-1234,5");
    EXPECT_EQ(NumberText::General(1.5e-7f, 7, ","), "1,5E-07");
}

TEST(NumberTextTest, ParsesJsonNumberText) {
    EXPECT_EQ(NumberText::ParseFloat("0.1"), 0.1f);
    EXPECT_EQ(NumberText::ParseFloat("1e-50"), 0.0f);
    EXPECT_TRUE(std::signbit(*NumberText::ParseFloat("-1e-50")));
    EXPECT_EQ(NumberText::ParseFloat("1e39"), std::nullopt);
    EXPECT_EQ(NumberText::ParseDouble("1e39"), 1e39);
    EXPECT_EQ(NumberText::ParseDouble("1e400"), std::nullopt);
    EXPECT_EQ(NumberText::ParseDouble("-1e-400"), -0.0);
    EXPECT_EQ(NumberText::ParseDouble("0.000001e-330"), 0.0);
    EXPECT_EQ(NumberText::ParseDouble("12345678901234567890e-350"), 0.0);
}

}  // namespace
}  // namespace tabby
