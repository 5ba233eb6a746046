/*
 * Runs a table of strings through a strict parser for signed 64-bit numbers, which gives no value
 * for malformed or overflowing text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/text/WholeNumber.h"

namespace tabby {
namespace {

TEST(WholeNumberTest, ReadsOnlyPlainDecimalDigitsAfterAnOptionalMinus) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    // The minimum has a magnitude one larger than the maximum, so it cannot be read as a positive
    // number and then negated. One past the maximum gives no value and does not wrap.
    const Case cases[] = {
        {"0", 0},
        {"1798994077", 1798994077},
        {"-5", -5},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"pending", std::nullopt},
        {"1798994077.new", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeNumber::Parse(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace tabby
