/*
 * A JsonWriter is driven through sequences of calls, and the text it produced or the error it
 * raised is compared with the exact expectation. WriteExample writes one small nested value that
 * the layout, buffer and stream tests share. Element covers single values: it writes one inside an
 * array, because a validating writer refuses a value at the top level, and then cuts the brackets
 * off. The remaining tests cover calls in the wrong order, writing without validation, and what
 * Reset clears and keeps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "json/JsonException.h"
#include "json/JsonWriter.h"

namespace tabby {
namespace {

// {"a":1,"b":[true,"x"]}
void WriteExample(JsonWriter& writer) {
    writer.WriteObjectStart();
    writer.WritePropertyName("a");
    writer.Write(1);
    writer.WritePropertyName("b");
    writer.WriteArrayStart();
    writer.Write(true);
    writer.Write("x");
    writer.WriteArrayEnd();
    writer.WriteObjectEnd();
}

// The text of one value written as the only element of an array.
template <class T>
std::string Element(T value) {
    JsonWriter writer;
    writer.WriteArrayStart();
    // The static type T selects the overload, and with it the format: one third written as a float
    // has 7 digits, as a double 15.
    writer.Write(value);
    writer.WriteArrayEnd();
    std::string text = writer.ToString();
    // The first and last characters are the array's brackets, so "[3]" of length 3 leaves the one
    // character "3".
    return text.substr(1, text.size() - 2);
}

TEST(JsonWriterTest, WritesCompactText) {
    JsonWriter writer;
    WriteExample(writer);
    EXPECT_EQ(writer.ToString(), R"({"a":1,"b":[true,"x"]})");
}

TEST(JsonWriterTest, PrettyPrintsWithTabsPerLevel) {
    JsonWriter writer;
    writer.SetPrettyPrint(true);
    WriteExample(writer);
    // One level is four tabs, so the elements of the inner array stand behind eight. Pretty
    // printing also adds a space after the colon, which the compact form lacks.
    EXPECT_EQ(writer.ToString(),
              "{\n"
              "\t\t\t\t\"a\": 1,\n"
              "\t\t\t\t\"b\": [\n"
              "\t\t\t\t\t\t\t\ttrue,\n"
              "\t\t\t\t\t\t\t\t\"x\"\n"
              "\t\t\t\t]\n"
              "}");
}

TEST(JsonWriterTest, PrettyPrintsEmptyCollections) {
    JsonWriter writer;
    writer.SetPrettyPrint(true);
    writer.WriteObjectStart();
    writer.WritePropertyName("list");
    writer.WriteArrayStart();
    writer.WriteArrayEnd();
    writer.WriteObjectEnd();
    // An empty collection still puts its closing bracket on a new line, at the indentation of the
    // line that opened it, with no blank line between.
    EXPECT_EQ(writer.ToString(), "{\n\t\t\t\t\"list\": [\n\t\t\t\t]\n}");

    JsonWriter empty;
    empty.SetPrettyPrint(true);
    empty.WriteObjectStart();
    empty.WriteObjectEnd();
    EXPECT_EQ(empty.ToString(), "{\n}");
}

TEST(JsonWriterTest, IndentValueRescalesTheIndentation) {
    JsonWriter writer;
    writer.SetPrettyPrint(true);
    writer.WriteArrayStart();
    writer.WriteArrayStart();
    // The new value applies to the levels that are already open: at depth two the 1 gets two tabs
    // instead of eight, and the inner bracket closes behind one. Lines written earlier keep their
    // four tabs.
    writer.SetIndentValue(1);
    writer.Write(1);
    writer.WriteArrayEnd();
    writer.WriteArrayEnd();
    EXPECT_EQ(writer.ToString(), "[\n\t\t\t\t[\n\t\t1\n\t]\n]");
}

TEST(JsonWriterTest, WritesNumbersInTheirDataForm) {
    struct Case {
        // A function per case lets one table hold calls to Element with different types.
        std::function<std::string()> write;
        const char* text;
    };
    // Floats are rounded to 7 significant digits and doubles to 15, and a result without point or
    // exponent gets ".0" to stay recognizable as a real number. An exponent appears from 1E-05
    // downwards and when the whole part has more digits than the precision. 9999999.5f is already
    // 10000000 as a float, eight digits, and so becomes 1E+07. Negative zero loses its sign, and
    // NaN and the infinities are written as null.
    const Case cases[] = {
        {[] { return Element(3); }, "3"},
        {[] { return Element(-2147483647 - 1); }, "-2147483648"},
        {[] { return Element(int64_t{-9223372036854775807LL - 1}); }, "-9223372036854775808"},
        {[] { return Element(uint64_t{18446744073709551615ULL}); }, "18446744073709551615"},
        {[] { return Element(3.0f); }, "3.0"},
        {[] { return Element(3.0); }, "3.0"},
        {[] { return Element(-0.0); }, "0.0"},
        {[] { return Element(0.1f); }, "0.1"},
        {[] { return Element(0.1); }, "0.1"},
        {[] { return Element(1.0f / 3.0f); }, "0.3333333"},
        {[] { return Element(1.0 / 3.0); }, "0.333333333333333"},
        {[] { return Element(2.0 / 3.0); }, "0.666666666666667"},
        {[] { return Element(123456.7f); }, "123456.7"},
        {[] { return Element(1234567.0f); }, "1234567.0"},
        {[] { return Element(12345678.0f); }, "1.234568E+07"},
        {[] { return Element(9999999.5f); }, "1E+07"},
        {[] { return Element(9.9999999e-5f); }, "0.0001"},
        {[] { return Element(123456789012345.0); }, "123456789012345.0"},
        {[] { return Element(1234567890123456.0); }, "1.23456789012346E+15"},
        {[] { return Element(1e21); }, "1E+21"},
        {[] { return Element(1e21f); }, "1E+21"},
        {[] { return Element(1.5e300); }, "1.5E+300"},
        {[] { return Element(0.0001); }, "0.0001"},
        {[] { return Element(0.00001); }, "1E-05"},
        {[] { return Element(-1.5e-7f); }, "-1.5E-07"},
        {[] { return Element(std::numeric_limits<double>::quiet_NaN()); }, "null"},
        {[] { return Element(std::numeric_limits<float>::infinity()); }, "null"},
        {[] { return Element(-std::numeric_limits<double>::infinity()); }, "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.write(), c.text);
    }
}

TEST(JsonWriterTest, EscapesByUtf16Unit) {
    struct Case {
        std::string value;
        const char* text;
    };
    const Case cases[] = {
        {"plain / slash", R"("plain / slash")"},
        {"\"quote\" \\", R"("\"quote\" \\")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\x00\x01\x0b\x1f\x7f", 5), R"("\u0000\u0001\u000B\u001F\u007F")"},
        {"\u00e9", R"("\u00E9")"},
        {"\u4e2d\u6587", R"("\u4E2D\u6587")"},
        {"\U0001F600", R"("\uD83D\uDE00")"},
        {"'single'", R"("'single'")"},
        {"bad \xff byte", R"("bad \uFFFD byte")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Element(std::string_view(c.value)), c.text) << c.value;
    }
    // A null pointer is written as the bare word null, without quotes. The cast makes T a const
    // char* and so selects the string overload.
    EXPECT_EQ(Element(static_cast<const char*>(nullptr)), "null");
}

TEST(JsonWriterTest, ValidatesTheCalls) {
    using Steps = std::function<void(JsonWriter&)>;
    struct Case {
        Steps steps;
        const char* message;
    };
    // What a call may do depends on the calls before it: a pending property name needs its value
    // before another name or the end of the object, and a closed outermost value allows no second
    // one. In an object without a pending name, a plain value and the start of an array fail with
    // different messages.
    const Case cases[] = {
        {[](JsonWriter& w) { w.Write(5); }, "Can't add a value here"},
        {[](JsonWriter& w) { w.Write("x"); }, "Can't add a value here"},
        {[](JsonWriter& w) { w.WriteArrayEnd(); }, "Can't close an array here"},
        {[](JsonWriter& w) { w.WriteObjectEnd(); }, "Can't close an object here"},
        {[](JsonWriter& w) { w.WritePropertyName("a"); }, "Can't add a property here"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.Write(1);
         },
         "Can't add a value here"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteArrayStart();
         },
         "Expected a property"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WritePropertyName("a");
             w.WritePropertyName("b");
         },
         "Can't add a property here"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WritePropertyName("a");
             w.WriteObjectEnd();
         },
         "Can't close an object here"},
        {[](JsonWriter& w) {
             w.WriteArrayStart();
             w.WriteObjectEnd();
         },
         "Can't close an object here"},
        {[](JsonWriter& w) {
             w.WriteArrayStart();
             w.WritePropertyName("a");
         },
         "Can't add a property here"},
        {[](JsonWriter& w) {
             w.WriteArrayStart();
             w.WriteArrayEnd();
             w.WriteArrayStart();
         },
         "A complete JSON symbol has already been written"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case gets its own writer, so no state carries over from the error before.
        JsonWriter writer;
        try {
            cases[i].steps(writer);
            // Unlike FAIL, this doesn't return, so the remaining cases still run.
            ADD_FAILURE() << "case " << i << " raised nothing";
        } catch (const JsonException& error) {
            EXPECT_STREQ(error.what(), cases[i].message) << "case " << i;
        }
    }
}

TEST(JsonWriterTest, KeepsWhatWasWrittenBeforeAnError) {
    JsonWriter writer;
    writer.WriteArrayStart();
    writer.Write(1);
    EXPECT_THROW(writer.WriteObjectEnd(), JsonException);
    // The rejected call leaves no trace in the text, not even a separator.
    EXPECT_EQ(writer.ToString(), "[1");
}

TEST(JsonWriterTest, WithoutValidationWritesWhateverIsAsked) {
    JsonWriter writer;
    writer.SetValidate(false);
    writer.Write(1);
    writer.Write(2);
    writer.WriteArrayEnd();
    // Without validation the writer still puts a comma between two values, even at the top level,
    // and closes an array that was never opened.
    EXPECT_EQ(writer.ToString(), "1,2]");
}

TEST(JsonWriterTest, ResetStartsAnewValue) {
    JsonWriter writer;
    writer.SetPrettyPrint(true);
    writer.WriteArrayStart();
    writer.WriteArrayStart();
    writer.Reset();
    writer.WriteArrayStart();
    writer.Write(1);
    writer.WriteArrayEnd();
    // Two arrays were open at the Reset. Were their depth kept, the 1 would stand behind twelve
    // tabs instead of four. The pretty-print setting survives the Reset.
    EXPECT_EQ(writer.ToString(), "[\n\t\t\t\t1\n]");
    writer.Reset();
    EXPECT_EQ(writer.ToString(), "");
}

TEST(JsonWriterTest, WritesIntoAGivenBufferOrAStream) {
    std::string buffer;
    JsonWriter intoBuffer(buffer);
    WriteExample(intoBuffer);
    // The caller's string holds the complete text right after the last call, with no flush or
    // close in between.
    EXPECT_EQ(buffer, R"({"a":1,"b":[true,"x"]})");
    EXPECT_EQ(intoBuffer.ToString(), buffer);

    std::ostringstream stream;
    JsonWriter intoStream(stream);
    intoStream.SetPrettyPrint(true);
    WriteExample(intoStream);
    // Text that goes to a stream is not available from ToString, which stays empty.
    EXPECT_EQ(intoStream.ToString(), "");
    JsonWriter reference;
    reference.SetPrettyPrint(true);
    WriteExample(reference);
    EXPECT_EQ(stream.str(), reference.ToString());
}

}  // namespace
}  // namespace tabby
