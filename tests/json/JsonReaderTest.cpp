/*
 * Drives JsonReader over small texts and checks the exact tokens and error messages it gives.
 * Describe turns the reader's current token into one line of text, the ReadAll helpers call Read
 * until it returns false and gather those lines, and ErrorOf runs the same loop but keeps only the
 * message of a failure. The tests compare these results with expected lists or tables. Single
 * values are wrapped in an array first, because the reader refuses a bare number, string or
 * literal at the top level.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "json/JsonException.h"
#include "json/JsonReader.h"

namespace tabby {
namespace {

// The reader's tokens as "Kind:value" lines, e.g. "Int:5", "PropertyName:a".
std::string Describe(const JsonReader& reader) {
    // Indexed by the numeric value of JsonToken, so the names must stand in the order of that
    // enum. A kind inserted in the middle would shift the later names, and one added at the end
    // would index past the table.
    static const char* const KINDS[] = {
        "None", "ObjectStart", "PropertyName", "ObjectEnd", "ArrayStart", "ArrayEnd", "Int",
        "Long", "Float",       "Double",       "String",    "Boolean",    "Null"};
    std::string text = KINDS[static_cast<int>(reader.Token())];
    const JVariant& value = reader.Value();
    // Payloads that are neither string, bool nor number add nothing, which is why "Null" and
    // "ObjectStart" appear without a colon. An empty string still adds its colon, so the empty
    // property name gives "PropertyName:".
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, std::string>) {
                text += ":" + payload;
            } else if constexpr (std::is_same_v<T, bool>) {
                // bool must be tested before the arithmetic branch: it is an arithmetic type too
                // and would otherwise print as 1 or 0.
                text += payload ? ":true" : ":false";
            } else if constexpr (std::is_arithmetic_v<T>) {
                std::ostringstream number;
                // Seventeen significant digits tell any two doubles apart and also show when a
                // value was stored as float: 0.1 prints as 0.10000000149011612.
                number.precision(17);
                number << payload;
                text += ":" + number.str();
            }
        },
        value.Data());
    return text;
}

// A JsonException from Read passes through to the caller, and the tokens gathered so far are lost
// with it.
std::vector<std::string> ReadAll(JsonReader& reader) {
    std::vector<std::string> tokens;
    while (reader.Read()) {
        tokens.push_back(Describe(reader));
    }
    return tokens;
}

// The text has to outlive only this call, since the lines returned are strings of their own. That
// lets callers pass a view into a temporary.
std::vector<std::string> ReadAll(std::string_view text) {
    JsonReader reader(text);
    return ReadAll(reader);
}

// Only JsonException is turned into text; an exception of another type escapes and fails the test.
// Tokens read before the error are not reported.
std::string ErrorOf(std::string_view text) {
    JsonReader reader(text);
    try {
        ReadAll(reader);
    } catch (const JsonException& error) {
        return error.what();
    }
    return "no error";
}

TEST(JsonReaderTest, ReadsTheTokensOfAValueInOrder) {
    std::vector<std::string> expected = {
        "ObjectStart",  "PropertyName:a", "Int:1",    "PropertyName:b", "ArrayStart",
        "Boolean:true", "Boolean:false",  "Null",     "String:x",       "ObjectStart",
        "ObjectEnd",    "ArrayStart",     "ArrayEnd", "ArrayEnd",       "PropertyName:",
        "Float:-0.5",   "ObjectEnd"};
    EXPECT_EQ(ReadAll(R"({"a":1,"b":[true,false,null,"x",{},[]],"":-0.5})"), expected);
}

TEST(JsonReaderTest, ClassifiesNumbers) {
    struct Case {
        const char* text;
        const char* token;
    };
    // The first rows walk the integer limits: 2147483647 is still Int and 2147483648 becomes Long.
    // Positive values up to 18446744073709551615 stay Long, while integers beyond the range on
    // either side give Int:0 instead of an error. A fraction or exponent gives Float if the value
    // fits a float, Double if only a double holds it, and Int:0 past that, as for 1e309. Too small
    // is not too large: 1e-50 becomes Float:0. The row ending in e60 has digits that alone lie
    // below the smallest float, so the exponent must count before the range is judged.
    const Case cases[] = {
        {"10", "Int:10"},
        {"-0", "Int:0"},
        {"2147483647", "Int:2147483647"},
        {"-2147483648", "Int:-2147483648"},
        {"2147483648", "Long:2147483648"},
        {"3000000000", "Long:3000000000"},
        {"9223372036854775807", "Long:9223372036854775807"},
        {"-9223372036854775808", "Long:-9223372036854775808"},
        {"-9223372036854775809", "Int:0"},
        {"18446744073709551615", "Long:18446744073709551615"},
        {"999999999999999999", "Long:999999999999999999"},
        {"1000000000000000000", "Long:1000000000000000000"},
        {"9223372036854775808", "Long:9223372036854775808"},  // unsigned, rejected by trees
        {"1234567890123456789012345", "Int:0"},
        {"-18446744073709551616", "Int:0"},
        {"0.5", "Float:0.5"},
        {"1e3", "Float:1000"},
        {"1E+3", "Float:1000"},
        {"0.1", "Float:0.10000000149011612"},
        {"3.4028234e38", "Float:3.4028234663852886e+38"},
        {"1e39", "Double:9.9999999999999994e+38"},
        {"-1e39", "Double:-9.9999999999999994e+38"},
        {"1e-50", "Float:0"},
        {"-0.0", "Float:-0"},
        {"1.00000000000000000000001", "Float:1"},
        {"0.000000000000000000000000000000000000000000000000000000000001e60", "Float:1"},
        {"1e308", "Double:1e+308"},
        {"1e309", "Int:0"},
        {"1e400", "Int:0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tokens = ReadAll(std::string("[").append(c.text).append("]"));
        // The value stands between ArrayStart and ArrayEnd. The assertion must come before
        // tokens[1] is used, and when it fails it ends the whole test, so later rows are not
        // tried.
        ASSERT_EQ(tokens.size(), 3u) << c.text;
        EXPECT_EQ(tokens[1], c.token) << c.text;
    }
}

TEST(JsonReaderTest, DecodesStrings) {
    struct Case {
        const char* text;
        std::string value;
    };
    const Case cases[] = {
        {R"(["plain"])", "plain"},
        {R"(["\"\\\/\b\f\n\r\t"])", "\"\\/\b\f\n\r\t"},
        {R"(["\'"])", "'"},
        {R"(["\u00e9\u00E9"])", "\u00e9\u00e9"},
        {R"(["\u0041\u4e2d"])", "A\u4e2d"},
        {R"(["\ud83d\ude00"])", "\U0001F600"},
        {R"(["\ud83dx"])", "\uFFFDx"},
        {R"(["\ude00\ud83d"])", "\uFFFD\uFFFD"},
        {R"(["\ud83d\u0041"])", "\uFFFDA"},
        {R"(["\ud83d\ud83d\ude00"])", "\uFFFD\U0001F600"},
        {"[\"raw \xc3\xa9 and\ttab\"]", "raw \xc3\xa9 and\ttab"},
        {R"(['single "quoted"'])", "single \"quoted\""},
        {R"(["it's"])", "it's"},
        {R"(['it\'s'])", "it's"},
        {R"(["a long text: \"quoted\", caf\u00e9\t\ud83d\ude00 \/ and plain words after"])",
         "a long text: \"quoted\", caf\u00e9\t\U0001F600 / and plain words after"},
        {R"(["\\\\\\\\\\\\\\\\\\\\"])", std::string(10, '\\')},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tokens = ReadAll(c.text);
        ASSERT_EQ(tokens.size(), 3u) << c.text;
        EXPECT_EQ(tokens[1], "String:" + c.value) << c.text;
    }
}

TEST(JsonReaderTest, FindsQuotesAndEscapesAtAnyOffset) {
    // The characters after the escape are single quotes, which must not close a string opened by a
    // double quote. With before = 2 and after = 1 the text is ["aa\n'"], and the value is aa, a
    // newline and one quote.
    for (size_t before = 0; before < 20; ++before) {
        for (size_t after = 0; after < 12; ++after) {
            std::string plain(before, 'a');
            std::string rest(after, '\'');
            std::string text =
                std::string("[\"").append(plain).append("\\n").append(rest).append("\"]");
            std::vector<std::string> tokens = ReadAll(text);
            ASSERT_EQ(tokens.size(), 3u) << text;
            EXPECT_EQ(tokens[1], std::string("String:").append(plain).append("\n").append(rest));
        }
    }
}

// A copy of a text in a block of exactly its size, so that reading past its
// end is caught by the sanitizers.
class ExactText {
public:
    // The copy has no terminating zero, unlike the buffer of a std::string, so even a read of one
    // byte too many leaves the block.
    explicit ExactText(const std::string& text)
        : _bytes(new char[text.size()]), _size(text.size()) {
        std::memcpy(_bytes.get(), text.data(), text.size());
    }
    // Valid only while this object lives. In a call such as ReadAll(ExactText(text).View()) the
    // temporary lasts until the full expression ends, which is long enough.
    std::string_view View() const { return {_bytes.get(), _size}; }

private:
    std::unique_ptr<char[]> _bytes;
    size_t _size;
};

// Escaped strings are decoded eight bytes at a time between escapes: escapes,
// plain runs and the end of the string fall at every place in those blocks and
// at every distance to the end of the text. Bytes that are not UTF-8 pass as
// they are, as everywhere in a string.
TEST(JsonReaderTest, DecodesEscapesAtEveryPlaceOfTheCopiedBlocks) {
    struct Escape {
        const char* text;
        const char* value;
    };
    // The decoded forms take one, two, three and four bytes of UTF-8, so input and output advance
    // by different amounts. The last row is a lone high surrogate, whose x must survive after the
    // replacement character.
    const Escape escapes[] = {
        {"\\n", "\n"},
        {"\\\"", "\""},
        {"\\\\", "\\"},
        {"\\/", "/"},
        {"\\u00e9", "\xc3\xa9"},
        {"\\u4e2d", "\xe4\xb8\xad"},
        {"\\ud83d\\ude3a", "\xf0\x9f\x98\xba"},
        {"\\ud83dx", "\xef\xbf\xbdx"},
    };
    for (const Escape& escape : escapes) {
        for (size_t before = 0; before < 18; ++before) {
            for (size_t after :
                 {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{17}}) {
                std::string plain(before, 'a');
                // 0xFF occurs nowhere in UTF-8, and 0xC3 opens a two-byte sequence that "(" does
                // not complete, so a decoder that repaired or refused bad bytes would show up
                // here.
                std::string rest = std::string(after, 'b').append("\xff\xc3(");
                // The escape is used twice: once between plain runs and once directly before the
                // closing quote.
                std::string body = plain + escape.text + rest + escape.text;
                std::string value = plain + escape.value + rest + escape.value;
                for (const char* close : {"\"]", "\",\"\\tz\"]"}) {
                    std::string text = "[\"" + body + close;
                    std::vector<std::string> tokens = ReadAll(ExactText(text).View());
                    // The first ending leaves three tokens and the second four, as it adds another
                    // string with an escape of its own; hence at least two is asked for, enough to
                    // use tokens[1].
                    ASSERT_GE(tokens.size(), 2u) << text;
                    EXPECT_EQ(tokens[1], "String:" + value) << text;
                }
                // Cut off after the string, and inside it.
                for (const std::string& cut : {"[\"" + body + "\"", "[\"" + body}) {
                    // One cut leaves a finished string in an open array, the other an open string;
                    // both must give the same message.
                    EXPECT_EQ(ErrorOf(ExactText(cut).View()),
                              "Input doesn't evaluate to proper JSON text")
                        << cut;
                }
                // \q is no escape. Placed after the whole body, it must be noticed once the
                // earlier runs and escapes have been decoded.
                EXPECT_EQ(ErrorOf(ExactText("[\"" + body + "\\q\"]").View()),
                          "Invalid character 'q' in input string")
                    << body;
            }
        }
    }
}

// Escapes that decode to four bytes after runs of every length, the decoded
// text reaching the end of its buffer at every place.
TEST(JsonReaderTest, DecodesLongRunsOfWideEscapes) {
    for (size_t run = 0; run < 17; ++run) {
        std::string body;
        std::string value;
        for (int i = 0; i < 60; ++i) {
            body.append(run, 'a').append("\\ud83d\\ude3a");
            value.append(run, 'a').append("\xf0\x9f\x98\xba");
            // The growing text is read again after each addition, so the decoded length climbs by
            // run + 4 bytes a time: with run = 3 it is 7, 14, 21 and so on to 420.
            std::vector<std::string> tokens = ReadAll(ExactText("[\"" + body + "\"]").View());
            ASSERT_EQ(tokens.size(), 3u) << body;
            ASSERT_EQ(tokens[1], "String:" + value) << body;
        }
    }
}

TEST(JsonReaderTest, ReportsBadTextExactly) {
    struct Case {
        const char* text;
        const char* message;
    };
    // "Invalid character" means the text cannot be split into tokens there; "Invalid token" means
    // a complete token in the wrong place, shown as a name or as its character code, such as 93
    // for "]". So {1:2} fails on the colon touching the digit, while in {1 :2} the number is
    // complete and is itself refused. Single-quoted strings are reported as 34 too, the code of
    // the double quote. A character outside ASCII is shown whole, not as its first byte. Text that
    // merely stops early gets the third message.
    const Case cases[] = {
        {"5", "Invalid token 'Number' in input string"},
        {"\"x\"", "Invalid token '34' in input string"},
        {"'x'", "Invalid token '34' in input string"},
        {"true", "Invalid token 'True' in input string"},
        {"false", "Invalid token 'False' in input string"},
        {"null", "Invalid token 'Null' in input string"},
        {"[1,]", "Invalid token '93' in input string"},
        {"{\"a\":1,}", "Invalid token '125' in input string"},
        {"[1 2]", "Invalid token 'Number' in input string"},
        {"{\"a\" 1}", "Invalid token 'Number' in input string"},
        {"{1:2}", "Invalid character ':' in input string"},
        {"{1 :2}", "Invalid token 'Number' in input string"},
        {"{\"a\":1 \"b\":2}", "Invalid token '34' in input string"},
        {"[1],[2]", "Invalid token '44' in input string"},
        {"}", "Invalid token '125' in input string"},
        {"[01]", "Invalid character '1' in input string"},
        {"[-00]", "Invalid character '0' in input string"},
        {"[0.5x]", "Invalid character 'x' in input string"},
        {"[+1]", "Invalid character '+' in input string"},
        {"[1.]", "Invalid character ']' in input string"},
        {"[1.e5]", "Invalid character 'e' in input string"},
        {"[1e]", "Invalid character ']' in input string"},
        {"[-]", "Invalid character ']' in input string"},
        {"[1/**/]", "Invalid character '/' in input string"},
        {"[1:]", "Invalid character ':' in input string"},
        {"[True]", "Invalid character 'T' in input string"},
        {"[nul]", "Invalid character ']' in input string"},
        {"[truex]", "Invalid character 'x' in input string"},
        {"[\"\\x\"]", "Invalid character 'x' in input string"},
        {"[\"\\u12g4\"]", "Invalid character 'g' in input string"},
        {"[\"a\\\"b\\x", "Invalid character 'x' in input string"},
        {"[\"\\ud83d\\u12\"]", "Invalid character '\"' in input string"},
        {"[/x]", "Invalid character 'x' in input string"},
        {"[\xc3\xa9]", "Invalid character '\xc3\xa9' in input string"},
        {"{}x", "Invalid character 'x' in input string"},
        {"[", "Input doesn't evaluate to proper JSON text"},
        {"[1", "Input doesn't evaluate to proper JSON text"},
        {"{\"a\":", "Input doesn't evaluate to proper JSON text"},
        {"[\"abc", "Input doesn't evaluate to proper JSON text"},
        {"[tr", "Input doesn't evaluate to proper JSON text"},
        {"[1.", "Input doesn't evaluate to proper JSON text"},
        {"[\"\\u12", "Input doesn't evaluate to proper JSON text"},
        {"[\"\\", "Input doesn't evaluate to proper JSON text"},
        {"[\"ok\\n and more", "Input doesn't evaluate to proper JSON text"},
        {"tr", "Input doesn't evaluate to proper JSON text"},
        {"/", "Input doesn't evaluate to proper JSON text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
    }
}

TEST(JsonReaderTest, BlankTextHasNoToken) {
    // Blank text ends the reading without an exception. An unclosed block comment counts as blank
    // too, whereas a lone "/" is an error in the table above.
    for (const char* text : {"", "  \t\r\n", "// only a comment", "/* a */ // b\n ", "/* open"}) {
        JsonReader reader(text);
        EXPECT_FALSE(reader.Read()) << text;
        EXPECT_EQ(reader.Token(), JsonToken::None) << text;
        EXPECT_TRUE(reader.EndOfInput()) << text;
    }
}

TEST(JsonReaderTest, SkipsComments) {
    std::vector<std::string> expected = {"ArrayStart", "Int:1", "Int:2", "ArrayEnd"};
    // The last comment is ended by the end of the text, not by a line break.
    EXPECT_EQ(ReadAll("// first\n[ /* one */ 1, // two\n 2 /* end */ ]// tail"), expected);
}

// Indentation is skipped in runs of several characters at a time: runs of
// every length up to past two such steps, at the start, inside and at the end.
TEST(JsonReaderTest, SkipsWhiteSpaceRunsOfAnyLength) {
    std::vector<std::string> expected = {"ArrayStart", "Int:1", "String:a", "ArrayEnd"};
    for (size_t width = 0; width <= 18; ++width) {
        std::string spaces(width, ' ');
        std::string text = spaces + "[\n" + spaces + "1," + spaces + "\t" + spaces + "\"a\"\r\n" +
                           spaces + "]" + spaces;
        EXPECT_EQ(ReadAll(text), expected) << width;
        // The x must be the character reported at each width, so skipping has to stop exactly at
        // the first character that is not white space.
        EXPECT_EQ(ErrorOf("[" + spaces + "x]"), "Invalid character 'x' in input string") << width;
        EXPECT_EQ(ErrorOf("[1," + spaces), "Input doesn't evaluate to proper JSON text") << width;
    }
}

TEST(JsonReaderTest, OptionsTurnOffCommentsAndSingleQuotes) {
    // Options are set on the built reader before its first Read.
    JsonReader comments("[1, /* x */ 2]");
    comments.SetAllowComments(false);
    try {
        ReadAll(comments);
        // FAIL returns from the test, so if the comment is accepted the check of single quotes
        // below does not run.
        FAIL() << "a comment was accepted";
    } catch (const JsonException& error) {
        EXPECT_STREQ(error.what(), "Invalid character '/' in input string");
    }

    JsonReader quotes("['x']");
    quotes.SetAllowSingleQuotedStrings(false);
    try {
        // One Read is enough: it would return the array's start, but it also looks at the token
        // after that and meets the quote.
        quotes.Read();
        FAIL() << "a single-quoted string was accepted";
    } catch (const JsonException& error) {
        EXPECT_STREQ(error.what(), "Invalid character ''' in input string");
    }
}

TEST(JsonReaderTest, ReadsSeveralTopLevelValuesInTurn) {
    JsonReader reader("[1] {\"a\":2}[]");
    std::vector<bool> endOfJson;
    std::vector<std::string> tokens;
    // EndOfJson is asked after each token and must be true just on the one that closes a top-level
    // value: here the third, seventh and ninth. The values may touch, as }[ does, but a comma
    // between them is an error.
    while (reader.Read()) {
        tokens.push_back(Describe(reader));
        endOfJson.push_back(reader.EndOfJson());
    }
    std::vector<std::string> expected = {"ArrayStart",  "Int:1",          "ArrayEnd",
                                         "ObjectStart", "PropertyName:a", "Int:2",
                                         "ObjectEnd",   "ArrayStart",     "ArrayEnd"};
    EXPECT_EQ(tokens, expected);
    std::vector<bool> ends = {false, false, true, false, false, false, true, false, true};
    EXPECT_EQ(endOfJson, ends);
    // The Read that returned false has also cleared the last token.
    EXPECT_EQ(reader.Token(), JsonToken::None);
    EXPECT_TRUE(reader.EndOfInput());
}

TEST(JsonReaderTest, LooksOneTokenAhead) {
    // The bad character after the object fails the read that would return its end.
    JsonReader reader("{}x");
    EXPECT_TRUE(reader.Read());
    EXPECT_EQ(reader.Token(), JsonToken::ObjectStart);
    // The first Read returned "{" after looking at "}". This one would return "}" but looks at x
    // and throws. After that failure Read returns false instead of throwing again, so a loop on it
    // ends.
    EXPECT_THROW(reader.Read(), JsonException);
    EXPECT_FALSE(reader.Read());
}

TEST(JsonReaderTest, ReadsAStream) {
    // Declared before the reader, so it is destroyed after it.
    std::istringstream stream("{\"k\": 'v'}");
    JsonReader reader(stream);
    std::vector<std::string> expected = {"ObjectStart", "PropertyName:k", "String:v", "ObjectEnd"};
    EXPECT_EQ(ReadAll(reader), expected);
}

TEST(JsonReaderTest, CloseEndsTheReading) {
    JsonReader reader("[1, 2]");
    EXPECT_TRUE(reader.Read());
    reader.Close();
    // The array is still open, yet no error is raised: after Close the reader reports the end of
    // input, where the cut-off text "[1" would throw.
    EXPECT_FALSE(reader.Read());
    EXPECT_TRUE(reader.EndOfInput());
}

}  // namespace
}  // namespace tabby
