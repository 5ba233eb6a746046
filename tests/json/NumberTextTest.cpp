/*
 * NumberText::General is compared with Reference, a slow second implementation that lets printf do
 * the rounding and then applies the layout rules step by step. The large tests sweep bit patterns,
 * powers of ten and two, short decimals and random values through both and require identical text.
 * Two smaller tests pin literal results, so that an error shared by both implementations would
 * still show. The last one covers the opposite direction, from text to float or double, including
 * values out of range.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>

#include "json/NumberText.h"

namespace tabby {
namespace {

// The general format computed the slow, obvious way: printf rounds the exact
// value to `precision` digits, then the layout rules apply.
std::string Reference(double value, int precision) {
    // Negative zero compares equal to zero as well, so it also gives "0" without a sign.
    if (value == 0) {
        return "0";
    }
    char text[64];
    // One digit stands before the point, so precision - 1 follow it: 1234.5 at precision 7 gives
    // 1.234500e+03.
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    std::string scientific = text;
    size_t e = scientific.find('e');
    int exponent = std::atoi(scientific.c_str() + e + 1);
    bool negative = scientific[0] == '-';
    std::string digits;
    // Sign and point are left out, which turns 1.234500 into the digits 1234500.
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (scientific[i] != '.') {
            digits += scientific[i];
        }
    }
    // Trailing zeros go, leaving 12345. At least one digit stays.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out(negative ? "-" : "");
    // Fixed notation covers exponents from -4 to precision - 1. For 1234.5 the exponent 3 means
    // four whole digits, so 12345 splits into 1234 and 5.
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            size_t whole = static_cast<size_t>(exponent) + 1;
            std::string padded = digits;
            // The zeros dropped above may belong to the whole part: 1000 has been reduced to the
            // digit 1 and is filled up to four places again.
            if (padded.size() < whole) {
                padded.append(whole - padded.size(), '0');
            }
            out += padded.substr(0, whole);
            if (padded.size() > whole) {
                out.append(".").append(padded, whole);
            }
        } else {
            // For 0.0001 the exponent -4 gives three zeros between the point and the first digit.
            out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out.append(".").append(digits, 1);
    }
    char exponentText[16];
    // The exponent has its sign and at least two digits, as in E-05 or E+300.
    std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    return out.append(exponentText);
}

TEST(NumberTextTest, FloatsRoundToSevenDigitsExactly) {
    int checked = 0;
    // 0x7F800000 is the bit pattern of infinity, so the loop steps through the positive finite
    // floats, subnormal ones included.
    for (uint64_t bits = 1; bits < 0x7F800000u; bits += 1237) {
        auto value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        ASSERT_EQ(NumberText::General(value, 7, "."), Reference(value, 7)) << bits;
        ++checked;
    }
    // Near 2^93 a float's spacing is wider than that of seven-digit decimals.
    for (float value = 9.90352e27f; value < 9.90353e27f; value = std::nextafter(value, 1e28f)) {
        ASSERT_EQ(NumberText::General(value, 7, "."), Reference(value, 7)) << value;
    }
    // The sweep makes about 1.73 million comparisons. This bound catches a changed step or limit
    // that would leave the test nearly empty.
    EXPECT_GT(checked, 1000000);
}

TEST(NumberTextTest, DoublesRoundToFifteenDigitsExactly) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 300000; ++i) {
        // Random bits spread the values over the whole range of exponents. About one pattern in
        // 2048 is a NaN or an infinity and is skipped.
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

// Every float near each power of ten and of two: where the decimal exponent
// changes, where fixed notation gives way to scientific, and at the ends of
// the range that integer arithmetic can round.
template <class T>
void CheckBothSigns(T value, std::initializer_list<int> precisions) {
    // A failed ASSERT returns from this helper only, so the calling loops go on to their next
    // value.
    for (int precision : precisions) {
        ASSERT_EQ(NumberText::General(value, precision, "."), Reference(value, precision))
            << value << " at " << precision;
        ASSERT_EQ(NumberText::General(-value, precision, "."), Reference(-value, precision))
            << -value << " at " << precision;
    }
}

TEST(NumberTextTest, FloatsRoundExactlyWhereTheExponentChanges) {
    // At precision 1 a carry into a new decimal place is common: 9.6 rounds to 1E+01, which also
    // moves it from fixed to scientific notation.
    auto check = [](float value) { CheckBothSigns(value, {7, 1, 6, 9}); };
    for (int exponent = -46; exponent <= 38; ++exponent) {
        float power = std::pow(10.0f, static_cast<float>(exponent));
        auto bits = std::bit_cast<uint32_t>(power);
        // For the smallest powers the pattern is below 300, and the unsigned subtraction would
        // wrap to a huge start value and skip the loop. Starting at 1 also leaves out zero.
        for (uint32_t near = bits > 300 ? bits - 300 : 1; near < bits + 300; ++near) {
            check(std::bit_cast<float>(near));
        }
    }
    for (uint32_t bits = 1; bits < 0x7F800000u; bits <<= 1) {
        check(std::bit_cast<float>(bits));
    }
    for (uint32_t biased = 1; biased < 255; ++biased) {
        // With the fraction bits zero this is a power of two. The pattern one below it is the
        // largest float of the previous range, where the spacing is half as wide.
        check(std::bit_cast<float>(biased << 23));
        check(std::bit_cast<float>((biased << 23) - 1));
        check(std::bit_cast<float>((biased << 23) + 1));
    }
}

// The same for doubles, from where integer arithmetic starts to round them
// to where it stops; and values exactly halfway between two decimals, which
// round to the even one.
TEST(NumberTextTest, DoublesRoundExactlyWhereTheExponentChanges) {
    auto check = [](double value) { CheckBothSigns(value, {15, 1, 7, 17}); };
    for (int exponent = -30; exponent <= 40; ++exponent) {
        double power = std::pow(10.0, exponent);
        auto bits = std::bit_cast<uint64_t>(power);
        // No guard is needed here, as the pattern of 1e-30 is far above 100.
        for (uint64_t near = bits - 100; near < bits + 100; ++near) {
            check(std::bit_cast<double>(near));
        }
    }
    for (int exponent = -60; exponent <= 130; ++exponent) {
        check(std::ldexp(1.0, exponent));
        check(std::nextafter(std::ldexp(1.0, exponent), 0.0));
    }
    for (double halfway : {0.125, 2.5, 3.5, 0.0625, 1.25, 1e15 + 0.5, 4503599627370497.5,
                           9007199254740993.0 * 1024, 0.000244140625}) {
        check(halfway);
    }
}

// Data files hold numbers with few digits: a float read from a decimal of up to
// six significant digits prints back as that decimal at six digits.
TEST(NumberTextTest, FloatsReadFromShortDecimalsPrintBack) {
    std::mt19937 random(12345);
    for (int digits = 1; digits <= 7; ++digits) {
        // For three digits the range is 1 to 999. Rounding the power guards against a pow result
        // slightly below the whole number.
        std::uniform_int_distribution<long> significands(1, std::lround(std::pow(10, digits)) - 1);
        for (int exponent = -45; exponent <= 38; ++exponent) {
            for (int i = 0; i < 40; ++i) {
                // The exponent is shifted so that a full-length significand starts at 10^exponent:
                // 123 with exponent 5 becomes 123e3, which is 1.23e5.
                std::string text = std::to_string(significands(random)) + "e" +
                                   std::to_string(exponent - digits + 1);
                float value = std::strtof(text.c_str(), nullptr);
                if (value == 0 || !std::isfinite(value)) {
                    continue;
                }
                ASSERT_EQ(NumberText::General(value, 7, "."), Reference(value, 7)) << text;
                // Subnormal floats have fewer significant bits and can't hold six decimal digits,
                // so they are exempt from the round trip.
                if (digits <= 6 && std::abs(value) >= std::numeric_limits<float>::min()) {
                    // The expected text comes from the decimal read as a double, not from the
                    // float, so this checks that the original decimal returns.
                    ASSERT_EQ(NumberText::General(value, 6, "."),
                              Reference(std::strtod(text.c_str(), nullptr), 6))
                        << text;
                }
            }
        }
    }
}

TEST(NumberTextTest, RandomFloatsAndDoublesRoundExactlyAtEveryPrecision) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 200000; ++i) {
        uint64_t bits = random();
        // The low bits choose a precision from 1 to MAX_DIGITS, while the float is taken from the
        // high half.
        int precision = static_cast<int>(bits % NumberText::MAX_DIGITS) + 1;
        auto single = std::bit_cast<float>(static_cast<uint32_t>(bits >> 32));
        if (std::isfinite(single)) {
            ASSERT_EQ(NumberText::General(single, precision, "."), Reference(single, precision))
                << single << " at " << precision;
        }
        // Doubles from the whole range and from the magnitudes data has.
        auto real = std::bit_cast<double>(bits);
        if (i % 2 == 0) {
            // Shifting by 11 leaves a 53-bit integer, which a double holds exactly. Scaling by
            // 2^-100 to 2^19 keeps the result below 2^72.
            real = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(bits % 120) - 100);
        }
        if (std::isfinite(real)) {
            ASSERT_EQ(NumberText::General(real, precision, "."), Reference(real, precision))
                << real << " at " << precision;
        }
    }
}

TEST(NumberTextTest, WritesKnownFloats) {
    struct Case {
        float value;
        int precision;
        const char* text;
    };
    // At precision 7, 9999999 just fits fixed notation, while 1e7 and 16777216 have eight whole
    // digits and take an exponent.
    const Case cases[] = {
        {0.1f, 7, "0.1"},
        {123.45f, 7, "123.45"},
        {-0.0f, 7, "0"},
        {1e-5f, 7, "1E-05"},
        {0.0001f, 7, "0.0001"},
        {0.00012345678f, 7, "0.0001234568"},
        {9999999.0f, 7, "9999999"},
        {1e7f, 7, "1E+07"},
        {16777216.0f, 7, "1.677722E+07"},
        {std::numeric_limits<float>::max(), 7, "3.402823E+38"},
        {std::numeric_limits<float>::min(), 7, "1.175494E-38"},
        {std::numeric_limits<float>::denorm_min(), 7, "1.401298E-45"},
        {std::numeric_limits<float>::denorm_min(), 17, "1.4012984643248171E-45"},
        // Halves go to the even neighbour.
        {1048576.5f, 7, "1048576"},
        {1048577.5f, 7, "1048578"},
        {0.125f, 2, "0.12"},
        {0.375f, 2, "0.38"},
        {2.5f, 1, "2"},
        {3.5f, 1, "4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::General(c.value, c.precision, "."), c.text) << c.value;
    }
}

TEST(NumberTextTest, SpecialValuesAndSeparators) {
    EXPECT_EQ(NumberText::General(-0.0, 15, "."), "0");
    EXPECT_EQ(NumberText::General(NAN, 15, "."), "NaN");
    EXPECT_EQ(NumberText::General(-INFINITY, 15, "."), "-Infinity");
    // The separator replaces the decimal point in both fixed and scientific notation. Nothing is
    // inserted between thousands.
    EXPECT_EQ(NumberText::General(-1234.5f, 7, ","), "-1234,5");
    EXPECT_EQ(NumberText::General(1.5e-7f, 7, ","), "1,5E-07");
}

TEST(NumberTextTest, ParsesJsonNumberText) {
    // A value too large for the type gives nullopt, while one too small gives zero. 1e39 is too
    // large for a float but not for a double.
    EXPECT_EQ(NumberText::ParseFloat("0.1"), 0.1f);
    EXPECT_EQ(NumberText::ParseFloat("1e-50"), 0.0f);
    // The sign is tested separately because negative and positive zero compare equal.
    EXPECT_TRUE(std::signbit(*NumberText::ParseFloat("-1e-50")));
    EXPECT_EQ(NumberText::ParseFloat("1e39"), std::nullopt);
    EXPECT_EQ(NumberText::ParseDouble("1e39"), 1e39);
    EXPECT_EQ(NumberText::ParseDouble("1e400"), std::nullopt);
    EXPECT_EQ(NumberText::ParseDouble("-1e-400"), -0.0);
    // Neither the zeros after the point nor a long run of digits may mislead the range check:
    // these are 1e-336 and about 1.2e-331, both below the smallest double.
    EXPECT_EQ(NumberText::ParseDouble("0.000001e-330"), 0.0);
    EXPECT_EQ(NumberText::ParseDouble("12345678901234567890e-350"), 0.0);
}

}  // namespace
}  // namespace tabby
