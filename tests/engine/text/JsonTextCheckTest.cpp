/*
 * Feeds JSON texts to a check that returns an empty string for a good text and otherwise a message
 * naming the fault. The caller passes the byte limit and the nesting limit, here mostly 1000 and
 * 8, and numbers must also fit their range.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/JsonTextCheck.h"

namespace tabby {
namespace {

// Nested(2) gives "[[]]". The count must not be negative, since the cast would turn it into an
// enormous length.
std::string Nested(int levels) {
    return std::string(static_cast<size_t>(levels), '[') +
           std::string(static_cast<size_t>(levels), ']');
}

TEST(JsonTextCheckTest, TextsWithinTheBoundsPass) {
    // Several texts sit right on a bound: eight levels, and both ends of the signed 64-bit range.
    // -1e-400 is too small for a double, yet passes.
    const std::string texts[] = {
        "",
        "{\"a\": [1, -2, 3.5, 1e300, -1e-400, 9223372036854775807, -9223372036854775808]}",
        Nested(8),
        // Brackets and numbers inside strings and comments are no nesting and no numbers.
        "{\"a\": \"[[[[[[[[[[ 1e999\", 'b': '{{{{{{{{{ \\' [[[[[[[[['}",
        "// [[[[[[[[[ 1e999\n[1] /* {{{{{{{{{{ 99999999999999999999 */",
        "{\"key2\": true, name3: null}",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(JsonTextCheck::Fault(text, 1000, 8), "") << text;
    }
}

TEST(JsonTextCheckTest, FaultsNameWhatIsWrongAndWhere) {
    struct Case {
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {Nested(9), "nests deeper than 8 levels (line 1)"},
        {"{\"a\":\n" + Nested(200000), "nests deeper than 8 levels (line 2)"},
        {"{\"a\": \"x\",\n \"b\": 1e400}", "the number 1e400 (line 2) is out of range"},
        {"[-1E+400]", "the number -1E+400 (line 1) is out of range"},
        {"[18446744073709551616]", "the number 18446744073709551616 (line 1) is out of range"},
        {"[9223372036854775808]", "the number 9223372036854775808 (line 1) is out of range"},
        {"[-9223372036854775809]", "the number -9223372036854775809 (line 1) is out of range"},
        {"/* a\n b */ \"c\n\" [1e999]", "the number 1e999 (line 3) is out of range"},
        {std::string(1001, ' '), "is 1001 bytes long, more than the 1000 allowed"},
    };
    for (const Case& c : cases) {
        // The very long nested text gets its own size as the limit, so that it fails on depth and
        // not on length. The 1001 spaces keep the limit of 1000.
        EXPECT_EQ(JsonTextCheck::Fault(c.text, c.text.size() > 1001 ? c.text.size() : 1000, 8),
                  c.fault)
            << c.text.substr(0, 40);
    }
}

}  // namespace
}  // namespace tabby
