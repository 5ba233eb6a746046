/*
 * Checks the JSON token tree through its public calls: parsing, conversions, naming, editing,
 * copying, merging, comparing and printing. Most tests parse a short text or build tokens by hand,
 * change or query them, and compare the result of ToString, so printing doubles as the check of a
 * tree's structure. Tests with many similar inputs loop over a local table of cases and put the
 * input or the case number in the failure message. The trees are local to their tests, but the
 * current JsonCulture is shared state, so the test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "JsonErrorOf.h"
#include "json/JArray.h"
#include "json/JBool.h"
#include "json/JIndexOutOfRangeException.h"
#include "json/JInvalidTypeException.h"
#include "json/JNone.h"
#include "json/JNull.h"
#include "json/JNumber.h"
#include "json/JObject.h"
#include "json/JString.h"
#include "json/JsonCulture.h"
#include "json/JsonException.h"

namespace tabby {
namespace {

using test::ErrorOf;

// JObject::Parse returns null for blank text and for a root of another kind. The check reports
// that with the text, but an EXPECT does not stop the test, so the null still goes back to the
// caller.
std::shared_ptr<JObject> Object(std::string_view text) {
    auto object = JObject::Parse(text);
    EXPECT_NE(object, nullptr) << text;
    return object;
}

// Loops build a member's name here and look it up with the same call later: Key("k", 7) is "k7".
std::string Key(const char* prefix, int i) {
    return std::string(prefix).append(std::to_string(i));
}

// Reading ends at the brace that closes the root, so the stray ] and the second array after it are
// neither an error nor part of the tree. A character that starts no token is treated differently:
// "{}x" is refused in ParseFailuresCarryTheReaderMessages. Only members carry a name; the root and
// array elements have an empty one.
TEST(JTokenTest, ParseBuildsTheTreeOfTheFirstValue) {
    JTokenPtr root = JToken::Parse(R"({"a":1,"b":[true,"x",null,{"c":2.5}]} ] [9])");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Type(), JType::Object);
    EXPECT_EQ(root->Name(), "");
    EXPECT_EQ(root->ToString(), R"({"a":1,"b":[true,"x",null,{"c":2.5}]})");
    EXPECT_EQ(root->At("a")->Name(), "a");
    EXPECT_EQ(root->At("b")->At(0)->Name(), "");
    EXPECT_EQ(root->Get("b.3.c")->Name(), "c");
}

// Parses keep the lists of each nesting level for the next parse: what a failed
// parse had read must not turn up in the next tree, and a large collection
// read again comes out whole.
TEST(JTokenTest, EachParseStartsAfresh) {
    // Each bad text breaks off with values already read on several nesting levels. The good text
    // parsed next uses the same levels for other kinds, so a leftover 1 or "k" would show up in
    // its printed form.
    for (const char* bad : {R"({"a":[1,2,{"b":[3,4)", R"([[1,2],[3,x]])", R"({"k":{"m":1,"n":)"}) {
        EXPECT_NE(test::ErrorOf([&] { JToken::Parse(bad); }), "no error") << bad;
        EXPECT_EQ(JToken::Parse(R"([[5],{"c":[6]}])")->ToString(), R"([[5],{"c":[6]}])") << bad;
    }
    std::string large = "[";
    for (int i = 0; i < 5000; ++i) {
        large += std::to_string(i) + ",";
    }
    // The loop leaves a comma after the last number; overwriting it closes the array without a
    // trailing comma, which the parser refuses.
    large.back() = ']';
    // The second round reads the large array into lists that have already served both a large and
    // a small text, so a wrong reset after either one shows up here.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(JToken::Parse(large)->ToString(), large);
        EXPECT_EQ(JToken::Parse("[[7,8]]")->ToString(), "[[7,8]]");
    }
}

// The values of a small text start in room sized from the text. Texts that
// need more than most, of sizes around that where the room stops, read whole:
// empty collections take two words each, empty strings and names more room
// than their text.
TEST(JTokenTest, SmallTextsThatNeedMoreRoomReadWhole) {
    for (size_t size : {size_t{10}, size_t{200}, size_t{1000}, size_t{1030}, size_t{3000}}) {
        std::string empties = "[";
        std::string names = "{";
        // Only the length of empties ends the loop; names gets one member for each collection
        // added. The name is i in base 26, lowest digit first: 0 gives "a", 25 gives "z", 26 gives
        // "ab". The test for an empty name is what gives 0 its letter. The names must differ,
        // since a repeat would replace the earlier member and the printed text would no longer
        // match.
        for (int i = 0; empties.size() < size; ++i) {
            empties.append(i % 2 == 0 ? "[]," : "{},");
            std::string name;
            for (int rest = i; rest > 0 || name.empty(); rest /= 26) {
                name += static_cast<char>('a' + rest % 26);
            }
            names.append("\"").append(name).append("\":\"\",");
        }
        empties.back() = ']';
        names.back() = '}';
        EXPECT_EQ(JToken::Parse(empties)->ToString(), empties);
        JTokenPtr object = JToken::Parse(names);
        EXPECT_EQ(object->ToString(), names);
        // Even size 10 has this member: empties grows from 1 to 4, 7 and 10 characters, which
        // makes three rounds and the names a, b and c.
        EXPECT_EQ(object->At("b")->AsString(), "");
    }
}

// Whitespace and comments alone count as no value, not as an error. That is why JToken::OptParse
// returns null here although it was given a default: the default replaces a failed parse, and this
// one did not fail. JObject::OptParse has to hand back an object, so it gives an empty one.
TEST(JTokenTest, ParseOfBlankTextIsNull) {
    EXPECT_EQ(JToken::Parse(""), nullptr);
    EXPECT_EQ(JToken::Parse(" \n// nothing\n"), nullptr);
    EXPECT_EQ(JToken::OptParse("", std::make_shared<JArray>()), nullptr);
    EXPECT_EQ(JObject::Parse(""), nullptr);
    EXPECT_EQ(JObject::OptParse("")->Count(), 0);
}

// A root of the wrong kind gives null from the plain Parse helpers and the default from the Opt
// forms. The Opt forms also turn parse errors into the default, both for a bare 5, which is no
// valid root, and for text that breaks off. Without a default they make a new empty collection.
TEST(JTokenTest, ParseHelpersSortOutTheRootKind) {
    auto def = std::make_shared<JObject>();
    EXPECT_EQ(JObject::Parse("[1]"), nullptr);
    EXPECT_EQ(JArray::Parse("{}"), nullptr);
    EXPECT_EQ(JArray::Parse("[1]")->Count(), 1);
    EXPECT_EQ(JObject::OptParse("[1]", def), def);
    EXPECT_EQ(JObject::OptParse("5", def), def);
    EXPECT_EQ(JObject::OptParse("{\"a\":", def), def);
    EXPECT_EQ(JObject::OptParse("5")->Count(), 0);
    EXPECT_EQ(JArray::OptParse("{}")->Count(), 0);
    EXPECT_EQ(JArray::OptParse("[1,2]")->Count(), 2);
    EXPECT_EQ(JToken::OptParse("[1", def), def);
}

// The exact wording is part of the contract. Punctuation is reported by its character code, as the
// inputs show: 93 is ], 125 is }, 44 is a comma and 58 a colon. A string is reported as 34, its
// opening quote, while numbers and literals are reported by name.
TEST(JTokenTest, ParseFailuresCarryTheReaderMessages) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The rows with 9223372036854775808, one more than an int64 can hold, fix which error wins.
    // The cast fails only once the following token has been read, so a bad character or the end of
    // the text after the number is reported first. A misplaced } is itself a readable token, so
    // there the cast error comes before the complaint about the brace.
    const Case cases[] = {
        {"5", "Invalid token 'Number' in input string"},
        {"\"s\"", "Invalid token '34' in input string"},
        {"[1,]", "Invalid token '93' in input string"},
        {"{\"a\":1", "Input doesn't evaluate to proper JSON text"},
        {"[9223372036854775808]", "Can not cast from UInt64 to JLong!"},
        {"{}x", "Invalid character 'x' in input string"},
        {"[9223372036854775808 x", "Invalid character 'x' in input string"},
        {"[9223372036854775808", "Input doesn't evaluate to proper JSON text"},
        {"[9223372036854775808 }", "Can not cast from UInt64 to JLong!"},
        {"{,}", "Invalid token '44' in input string"},
        {"{\"a\" 1}", "Invalid token 'Number' in input string"},
        {"{\"a\":1,}", "Invalid token '125' in input string"},
        {"{\"a\":1 \"b\":2}", "Invalid token '34' in input string"},
        {"{\"a\":}", "Invalid token '125' in input string"},
        {"{true:2}", "Invalid token 'True' in input string"},
        {"[1 2]", "Invalid token 'Number' in input string"},
        {"[,1]", "Invalid token '44' in input string"},
        {"[1}", "Invalid token '125' in input string"},
        {"[[]", "Input doesn't evaluate to proper JSON text"},
        {"[:", "Invalid token '58' in input string"},
        {"[true false]", "Invalid token 'False' in input string"},
        {"[nul", "Input doesn't evaluate to proper JSON text"},
        {"]", "Invalid token '93' in input string"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf([&] { JToken::Parse(c.text); }), c.message) << c.text;
    }
}

// The smallest fitting class is chosen: 10 becomes a JInt, and 3000000000 a JLong because it is
// above 2147483647. A fraction or an exponent makes a JFloat, so 1e3 is one too, and 1e39 becomes
// a JDouble because it is beyond the float range. An integer with too many digits for 64 bits
// reads as a JInt of 0 instead of failing.
TEST(JTokenTest, ParseKeepsNumberKinds) {
    auto list = JArray::Parse("[10, 3000000000, 0.5, 1e3, 1e39, 1234567890123456789012345]");
    ASSERT_NE(list, nullptr);
    EXPECT_NE(dynamic_cast<JInt*>(list->At(0).get()), nullptr);
    EXPECT_EQ(list->At(1)->AsLong(), 3000000000LL);
    EXPECT_NE(dynamic_cast<JLong*>(list->At(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<JFloat*>(list->At(2).get()), nullptr);
    EXPECT_EQ(list->At(3)->AsFloat(), 1000.0f);
    EXPECT_NE(dynamic_cast<JFloat*>(list->At(3).get()), nullptr);
    EXPECT_NE(dynamic_cast<JDouble*>(list->At(4).get()), nullptr);
    EXPECT_NE(dynamic_cast<JInt*>(list->At(5).get()), nullptr);
    EXPECT_EQ(list->At(5)->AsInt(), 0);
    // The value is stored as a float, so AsDouble gives that float widened, about 0.10000000149,
    // and not the double nearest to 0.1.
    EXPECT_DOUBLE_EQ(JArray::Parse("[0.1]")->At(0)->AsDouble(), static_cast<double>(0.1f));
}

// Fractions read as the nearest float, however many digits and whatever
// exponent they come with: some take shortcuts, the rest the general way.
TEST(JTokenTest, FractionsReadAsTheNearestFloat) {
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    std::vector<std::string> texts;
    std::string text = "[";
    for (int i = 0; i < 20000; ++i) {
        // Shifting by 0 to 63 bits spreads the lengths from 1 to 20 digits; unshifted 64-bit
        // numbers would nearly all have 19 or 20.
        std::string digits = std::to_string(random() >> (random() % 64));
        size_t point = random() % (digits.size() + 1);
        std::string number(random() % 2 ? "-" : "");
        // JSON wants a digit on both sides of the point, so a zero fills in at either end: "123"
        // split at 0 gives "0.123", at 1 "1.23" and at 3 "123.0".
        number.append(digits, 0, point).append(point == 0 ? "0." : ".");
        number.append(point < digits.size() ? digits.substr(point) : "0");
        if (random() % 2) {
            // Exponents run from -25 to 15. With at most 20 digits before the point the largest
            // value is about 1.8e34, below the float limit of about 3.4e38, so no number turns
            // into a JDouble and the class check below holds for each of them.
            number.append("e").append(std::to_string(static_cast<int>(random() % 41) - 25));
        }
        texts.push_back(number);
        text.append(i > 0 ? "," : "").append(number);
    }
    text += "]";
    auto list = JArray::Parse(text);
    for (size_t i = 0; i < texts.size(); ++i) {
        float expected = 0;
        std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), expected);
        JTokenPtr token = list->At(static_cast<int>(i));
        ASSERT_NE(dynamic_cast<JFloat*>(token.get()), nullptr) << texts[i];
        // Comparing bits also checks the sign of zero, which a float comparison would miss because
        // -0.0f equals 0.0f.
        EXPECT_EQ(std::bit_cast<uint32_t>(token->AsFloat()), std::bit_cast<uint32_t>(expected))
            << texts[i];
    }
}

TEST(JTokenTest, RepeatedNamesReplaceInPlace) {
    // The later value wins but stays where the name first appeared, so a is still printed before
    // b.
    auto object = Object(R"({"a":1,"b":0,"a":2})");
    EXPECT_EQ(object->Count(), 2);
    EXPECT_EQ(object->ToString(), R"({"a":2,"b":0})");
    // A repeat may change the kind of the value, either way.
    auto kinds = Object(R"({"x":[1],"y":"s","x":true,"y":null,"z":{"a":1},"z":2.5,"w":3,"w":[4]})");
    EXPECT_EQ(kinds->ToString(), R"({"x":true,"y":null,"z":2.5,"w":[4]})");
    EXPECT_EQ(kinds->At("z")->Name(), "z");
    EXPECT_EQ(kinds->At("w")->At(0)->AsInt(), 4);

    // Past the size where lookups go through an index.
    std::string text = "{";
    for (int i = 0; i < 40; ++i) {
        text.append("\"").append(Key("k", i)).append("\":").append(std::to_string(i)).append(",");
    }
    // One repeat hits a member from the middle and the other the member read just before. Both
    // must be found as existing names: the count stays 40 and k7 keeps position 7.
    text += R"("k7":"again","k39":[1]})";
    auto large = Object(text);
    EXPECT_EQ(large->Count(), 40);
    EXPECT_EQ(large->Keys()[7], "k7");
    EXPECT_EQ(large->At("k7")->AsString(), "again");
    EXPECT_EQ(large->At("k39")->ToString(), "[1]");
    for (int i = 0; i < 39; ++i) {
        EXPECT_EQ(large->At(Key("k", i))->Name(), Key("k", i));
    }
    // A member added after parsing has to be found by the same lookup as the parsed ones.
    large->Set("k40", 40);
    EXPECT_EQ(large->Count(), 41);
    EXPECT_EQ(large->At("k40")->AsInt(), 40);

    // Objects of one array share the keys they have at the same places, so a
    // repeat in a later object, or in one that reuses an earlier one's keys
    // after a repeat, is still found.
    auto list = JArray::Parse(
        R"([{"a":1,"b":2,"c":3},{"a":4,"b":5},{"a":6,"a":7},{"a":8,"a":9},{"a":0,"b":1,"c":2}])");
    // In the third object the second "a" stands where the objects before it have "b", so going by
    // position alone would miss the repeat. The last object returns to three keys after two
    // objects that ended up with one member each.
    const char* const expected[] = {R"({"a":1,"b":2,"c":3})", R"({"a":4,"b":5})", R"({"a":7})",
                                    R"({"a":9})", R"({"a":0,"b":1,"c":2})"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list->At(i)->ToString(), expected[i]) << i;
    }
}

// Parsed values get their tokens when first asked for; from then on the tree
// behaves as if it had held them all along.
TEST(JTokenTest, ParsedValuesKeepTheirTokens) {
    auto object = Object(R"({"i":1,"f":0.5,"b":true,"n":null,"l":[2,3000000000]})");
    // Comparing two JTokenPtr compares addresses, not values, so this holds only if the token is
    // made once and then kept. The path lookup below must likewise reach the very token that At
    // gives.
    EXPECT_EQ(object->At("i"), object->At("i"));
    EXPECT_EQ(object->Get("l.1"), object->At("l")->At(1));
    EXPECT_EQ(object->At("f")->Name(), "f");
    EXPECT_EQ(object->Get("l.0")->Name(), "");
    EXPECT_NE(dynamic_cast<JLong*>(object->Get("l.1").get()), nullptr);
    EXPECT_NE(dynamic_cast<JNull*>(object->At("n").get()), nullptr);

    // A token handed out is the one that is printed and copied.
    std::static_pointer_cast<JInt>(object->At("i"))->value = 7;
    std::static_pointer_cast<JBool>(object->At("b"))->value = false;
    EXPECT_EQ(object->ToString(), R"({"i":7,"f":0.5,"b":false,"n":null,"l":[2,3000000000]})");
    EXPECT_EQ(object->Copy()->ToString(), object->ToString());

    // Copies keep each value's kind, whether or not its token was made.
    JTokenPtr copy = object->Copy();
    EXPECT_NE(dynamic_cast<JFloat*>(copy->At("f").get()), nullptr);
    EXPECT_NE(dynamic_cast<JLong*>(copy->Get("l.1").get()), nullptr);
    // The copy has tokens of its own, so a later change to one tree does not reach the other.
    EXPECT_NE(copy->At("i"), object->At("i"));
    int index = 0;
    for (const JTokenPtr& element : *object->At("l")->AsArray()) {
        EXPECT_EQ(element, object->At("l")->At(index++));
    }
    // IndexOf compares by class and value, so a token built separately still finds the element at
    // 1. It has to be a JLong, since a token of another number class would not be equal.
    EXPECT_EQ(object->At("l")->AsArray()->IndexOf(std::make_shared<JLong>(3000000000)), 1);
}

// Tokens taken from a parsed tree share its document and memory; each keeps
// what it needs when the tree is gone.
TEST(JTokenTest, TokensTakenFromATreeOutliveIt) {
    auto root = Object(R"({"n":5,"s":"text","o":{"a":[1,"x",{"b":2.5}]},"l":[true,null]})");
    JTokenPtr number = root->At("n");
    JTokenPtr text = root->At("s");
    JTokenPtr inner = root->At("o");
    std::vector<JTokenPtr> elements;
    for (const JTokenPtr& element : *root->At("l")->AsArray()) {
        elements.push_back(element);
    }
    // A copy of a part that was never read: a document of its own.
    JTokenPtr unread = root->Get("o.a")->Copy();
    // From here on only the tokens held above, and whatever they share, keep the parsed data
    // alive.
    root.reset();
    EXPECT_EQ(number->AsInt(), 5);
    EXPECT_EQ(number->Name(), "n");
    EXPECT_EQ(text->AsString(), "text");
    EXPECT_EQ(inner->ToString(), R"({"a":[1,"x",{"b":2.5}]})");
    EXPECT_EQ(inner->Get("a.2.b")->AsFloat(), 2.5f);
    EXPECT_EQ(elements[0]->AsBool(), true);
    EXPECT_TRUE(elements[1]->IsNull());
    EXPECT_EQ(unread->ToString(), R"([1,"x",{"b":2.5}])");
    // Storing the token gives it the name "c" in place of "n", the name it had in the tree that is
    // gone. The new name has to survive inner being released as well.
    inner->AsObject()->Set("c", number);
    EXPECT_EQ(inner->ToString(), R"({"a":[1,"x",{"b":2.5}],"c":5})");
    inner.reset();
    EXPECT_EQ(number->Name(), "c");
}

// A large tree's tokens and names take many blocks of its memory; a token kept
// from any of them keeps its value and name, long ones included, when the tree
// is gone.
TEST(JTokenTest, TokensOfALargeTreeOutliveIt) {
    constexpr int ROWS = 20000;
    // Longer than the room a std::string usually has inside itself, so the name needs memory of
    // its own. The tips below are long for the same reason.
    const std::string key = "a member name longer than a short string";
    std::string text = "[";
    for (int i = 0; i < ROWS; ++i) {
        text += i > 0 ? "," : "";
        text += "{\"" + key + "\":" + std::to_string(i) +
                ",\"tip\":\"a tip too long for a short string " + std::to_string(i) + "\"}";
    }
    text += "]";
    auto root = JArray::Parse(text);
    ASSERT_NE(root, nullptr);
    size_t read = 0;
    // Walking the rows asks for the token of every member, so the whole tree has its tokens made
    // before any are picked out.
    for (const JTokenPtr& row : *root) {
        for (const JTokenPtr& member : *row->AsObject()) {
            read += member->Name().size();
        }
    }
    // Each row adds the length of the long key and 3 for "tip".
    EXPECT_EQ(read, ROWS * (key.size() + 3));
    // The first, middle and last rows lie far apart in the tree's memory, so a block freed too
    // early is likely to show in one of them.
    const int rows[] = {0, ROWS / 2, ROWS - 1};
    std::vector<JTokenPtr> numbers;
    std::vector<JTokenPtr> tips;
    for (int row : rows) {
        numbers.push_back(root->At(row)->At(key));
        tips.push_back(root->At(row)->At("tip"));
    }
    root.reset();
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(numbers[i]->AsInt(), rows[i]);
        EXPECT_EQ(numbers[i]->Name(), key);
        EXPECT_EQ(tips[i]->AsString(),
                  "a tip too long for a short string " + std::to_string(rows[i]));
        EXPECT_EQ(tips[i]->Name(), "tip");
    }
}

// Strict calls throw on the wrong kind, and the message gives the call, the kind and the token's
// name. At and Set appear in it as Get or Set with the type of the key. JInt and JFloat are both
// reported as Number.
TEST(JTokenTest, StrictConversionsFailWithTheKindAndName) {
    auto object = Object(R"({"b":true,"i":1,"f":1.5,"s":"12","o":{},"a":[],"n":null})");
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    // Looking up a missing member does not throw. At("score") returns a None token that remembers
    // the name, and the error comes from the next call on it, which is how the message can still
    // say "score".
    const Case cases[] = {
        {[&] { object->At("score")->AsInt(); },
         R"(Try to do AsInt() on None token! (name="score"))"},
        {[&] { object->At("score")->At("x"); },
         R"(Try to do Get[string]() on None token! (name="score"))"},
        {[&] { object->At("s")->AsInt(); }, R"(Try to do AsInt() on String token! (name="s"))"},
        {[&] { object->At("i")->AsString(); },
         R"(Try to do AsString() on Number token! (name="i"))"},
        {[&] { object->At("i")->AsBool(); }, R"(Try to do AsBool() on Number token! (name="i"))"},
        {[&] { object->At("b")->AsLong(); }, R"(Try to do AsLong() on Bool token! (name="b"))"},
        {[&] { object->At("b")->AsFloat(); }, R"(Try to do AsFloat() on Bool token! (name="b"))"},
        {[&] { object->At("n")->AsDouble(); }, R"(Try to do AsDouble() on Null token! (name="n"))"},
        {[&] { object->At("o")->AsValue(); }, R"(Try to do AsValue() on Object token! (name="o"))"},
        {[&] { object->At("a")->AsObject(); },
         R"(Try to do AsObject() on Array token! (name="a"))"},
        {[&] { object->At("o")->AsArray(); }, R"(Try to do AsArray() on Object token! (name="o"))"},
        {[&] { object->At("f")->AsCollection(); },
         R"(Try to do AsCollection() on Number token! (name="f"))"},
        {[&] { object->At("f")->Count(); }, R"(Try to do Count() on Number token! (name="f"))"},
        {[&] { object->At("s")->At(0); }, R"(Try to do Get[int]() on String token! (name="s"))"},
        {[&] { object->At("s")->Set(0, 1); },
         R"(Try to do Set[int]() on String token! (name="s"))"},
        {[&] { object->At("n")->Set("k", 1); },
         R"(Try to do Set[string]() on Null token! (name="n"))"},
        {[&] { object->At("a")->At("x"); },
         R"(Try to do Get[string]() on Array token! (name="a"))"},
        {[&] { object->At("a")->Set("x", 1); },
         R"(Try to do Set[string]() on Array token! (name="a"))"},
        {[&] { JArray().At(0); }, R"(Index 0 out of array range! (count=0,name=""))"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ErrorOf(cases[i].action), cases[i].message) << "case " << i;
    }
    // Callers may catch by type, so the class of the exception is checked as well as its text.
    EXPECT_THROW(object->At("s")->AsInt(), JInvalidTypeException);
}

// Three families differ in how they answer a wrong kind: As throws, Get returns an empty optional
// or null, and Opt returns the default. Opt also converts more than the others: GetInt finds
// nothing in the string " 12 ", while OptInt reads it as 12.
TEST(JTokenTest, ConversionFamiliesFollowTheKind) {
    auto object = Object(
        R"({"b":true,"i":-7,"l":3000000000,"f":-2.75,"d":1e39,"s":" 12 ","x":"x","o":{},"n":null})");
    auto at = [&](const char* name) { return object->At(name); };

    EXPECT_TRUE(at("b")->AsBool());
    EXPECT_EQ(at("i")->AsInt(), -7);
    // A long that does not fit an int wraps to its low 32 bits: 3000000000 - 4294967296 =
    // -1294967296. Reals behave differently below: -2.75 is cut toward zero to -2, and 1e39
    // becomes infinity as a float and the largest value as a long.
    EXPECT_EQ(at("l")->AsInt(), static_cast<int32_t>(3000000000LL));
    EXPECT_EQ(at("f")->AsInt(), -2);
    EXPECT_EQ(at("f")->AsLong(), -2);
    EXPECT_EQ(at("d")->AsFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(at("d")->AsLong(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(at("i")->AsDouble(), -7.0);
    EXPECT_EQ(at("s")->AsString(), " 12 ");
    EXPECT_TRUE(at("i")->AsValue().Is<int32_t>());

    EXPECT_EQ(at("b")->GetBool(), true);
    EXPECT_EQ(at("i")->GetBool(), std::nullopt);
    EXPECT_EQ(at("f")->GetInt(), -2);
    EXPECT_EQ(at("s")->GetInt(), std::nullopt);
    EXPECT_EQ(at("s")->GetString(), " 12 ");
    EXPECT_EQ(at("i")->GetString(), std::nullopt);
    EXPECT_TRUE(at("n")->GetValue().IsNull());
    EXPECT_TRUE(at("b")->GetValue().Is<bool>());
    EXPECT_EQ(at("o")->GetObject(), at("o"));
    EXPECT_EQ(at("o")->GetArray(), nullptr);
    EXPECT_EQ(at("missing")->GetCollection(), nullptr);

    EXPECT_EQ(at("s")->OptInt(5), 12);
    EXPECT_EQ(at("x")->OptInt(5), 5);
    EXPECT_EQ(at("i")->OptInt(5), -7);
    EXPECT_EQ(at("b")->OptInt(5), 5);
    EXPECT_EQ(at("missing")->OptInt(7), 7);
    EXPECT_EQ(at("s")->OptLong(5), 12);
    EXPECT_EQ(at("s")->OptDouble(0.5), 12.0);
    // A boolean turned into a string is "True" with a capital, as in its own ToString, unlike the
    // lower-case true inside JSON text.
    EXPECT_EQ(at("b")->OptString("d"), "True");
    EXPECT_EQ(at("f")->OptString("d"), "-2.75");
    EXPECT_EQ(at("o")->OptString("d"), "d");
    EXPECT_EQ(at("o")->OptString(), "");
    EXPECT_EQ(at("x")->OptString("d"), "x");
    EXPECT_FALSE(at("x")->OptBool(false));
    EXPECT_TRUE(at("i")->OptValue(JVariant(true)).Is<int32_t>());
    EXPECT_TRUE(at("o")->OptValue(JVariant(true)).Is<bool>());
    EXPECT_EQ(at("o")->OptObject(), at("o"));
    // Without an argument the Opt calls make an empty collection, which is an array for
    // OptCollection. An explicit nullptr is respected and comes back as null.
    EXPECT_EQ(at("i")->OptObject()->Count(), 0);
    EXPECT_EQ(at("i")->OptArray(nullptr), nullptr);
    EXPECT_EQ(at("o")->OptCollection(), at("o"));
    EXPECT_TRUE(at("i")->OptCollection()->IsArray());
}

TEST(JTokenTest, StringsReadAsBooleansAndNumbers) {
    struct Case {
        const char* text;
        bool boolean;
        int32_t integer;
        double real;
    };
    // The calls below pass true and -1 as defaults, so those values in a row can mean that the
    // string was not read. Case and surrounding blanks do not matter. 2147483648 is one too large
    // for an int but fine as a double, "1.5" is not cut to 1 for an int, and a comma is accepted
    // as a group separator. 1e400 is too large for a double and gives the default.
    const Case cases[] = {
        {"true", true, -1, -1},      {" FALSE\t", false, -1, -1},
        {"TrUe", true, -1, -1},      {"yes", true, -1, -1},
        {"12", true, 12, 12},        {" -12 ", true, -12, -12},
        {"+5", true, 5, 5},          {"2147483648", true, -1, 2147483648.0},
        {"1.5", true, -1, 1.5},      {"1,234.5", true, -1, 1234.5},
        {"-1.5e3", true, -1, -1500}, {".5", true, -1, 0.5},
        {"1e400", true, -1, -1},     {"1 2", true, -1, -1},
        {"", true, -1, -1},
    };
    for (const Case& c : cases) {
        JString token(c.text);
        EXPECT_EQ(token.OptBool(true), c.boolean) << c.text;
        EXPECT_EQ(token.OptInt(-1), c.integer) << c.text;
        EXPECT_EQ(token.OptDouble(-1), c.real) << c.text;
    }
}

TEST(JTokenTest, DisplayTextFollowsTheCulture) {
    EXPECT_EQ(JFloat(0.1f).ToString(), "0.1");
    EXPECT_EQ(JFloat(3.0f).ToString(), "3");
    EXPECT_EQ(JDouble(1e21).ToString(), "1E+21");
    // Doubles print with up to 15 significant digits, so one third ends after fifteen threes.
    EXPECT_EQ(JDouble(1.0 / 3.0).ToString(), "0.333333333333333");
    EXPECT_EQ(JInt(-3).ToString(), "-3");
    EXPECT_EQ(JLong(3000000000LL).ToString(), "3000000000");
    EXPECT_EQ(JBool(false).ToString(), "False");
    EXPECT_EQ(JString("a \"b\"").ToString(), "a \"b\"");
    EXPECT_EQ(JNull().ToString(), "null");
    EXPECT_EQ(JNone("x").ToString(), "null");

    // With the comma as decimal separator, single values print and read in the new form: "1.234,5"
    // is 1234.5. JSON text must not follow the culture, so the array parsed below still reads and
    // prints 1.5 with a point.
    JsonCulture::SetCurrent({.decimalSeparator = ",", .groupSeparator = "."});
    EXPECT_EQ(JDouble(-2.5).ToString(), "-2,5");
    EXPECT_EQ(JString("1.234,5").OptDouble(0), 1234.5);
    EXPECT_EQ(JString("2,5").OptFloat(0), 2.5f);
    auto list = JArray::Parse("[1.5]");
    EXPECT_EQ(list->ToString(), "[1.5]");
    // The setting outlives this test; left as it was, later tests that expect a decimal point
    // would fail.
    JsonCulture::SetCurrent({});
}

// A single value is refused by the formatted output, though plain ToString accepts it. Each
// nesting level indents by four tabs, so the 1 inside the inner array has eight.
TEST(JTokenTest, ToFormatStringNeedsACollection) {
    EXPECT_EQ(ErrorOf([] { JInt(3).ToFormatString(); }), "Can't add a value here");
    EXPECT_EQ(Object(R"({"a":[1]})")->ToFormatString(),
              "{\n\t\t\t\t\"a\": [\n\t\t\t\t\t\t\t\t1\n\t\t\t\t]\n}");
}

TEST(JTokenTest, MissingMembersArePlaceholders) {
    auto object = Object(R"({"a":{"b":1}})");
    // The placeholder is made for the caller and not stored, so asking for a missing name leaves
    // Count at 1.
    JTokenPtr missing = object->At("score");
    EXPECT_TRUE(missing->IsNone());
    EXPECT_EQ(missing->Name(), "score");
    EXPECT_EQ(object->Count(), 1);

    struct Case {
        const char* path;
        JType type;
        const char* name;
    };
    // A path goes one step past the first missing member and stops. In "a.x.y.z" the member x is
    // missing, the step to y gives a placeholder named y, and the result is that one and not z.
    const Case cases[] = {
        {"a.b", JType::Number, "b"}, {"a", JType::Object, "a"},   {"score.x", JType::None, "x"},
        {"a.c", JType::None, "c"},   {"a.b.c", JType::None, "c"}, {"a.x.y.z", JType::None, "y"},
    };
    for (const Case& c : cases) {
        JTokenPtr found = object->Get(c.path);
        EXPECT_EQ(found->Type(), c.type) << c.path;
        EXPECT_EQ(found->Name(), c.name) << c.path;
    }
    // A number has no members to step into, so the path is not split and the placeholder is named
    // after all of it.
    EXPECT_EQ(JInt(1).Get("a.b")->Name(), "a.b");
    // Index 0 gives [0,[5]], then 1 gives [5], then 0 gives 5.
    EXPECT_EQ(JArray::Parse("[[0,[5]]]")->Get("0.1.0")->AsInt(), 5);
}

// A name that reads as an integer, blanks around it included, works as an index, for Set as well
// as At. Any other name fails as a wrong kind of access and not as an index out of range. Negative
// indexes do not count from the end.
TEST(JTokenTest, ArraysTakeIndexesAndNumericNames) {
    auto list = JArray::Parse("[1,2,3]");
    EXPECT_EQ(list->At("1")->AsInt(), 2);
    EXPECT_EQ(list->At(" 2 ")->AsInt(), 3);
    EXPECT_EQ(ErrorOf([&] { list->At(3); }), R"(Index 3 out of array range! (count=3,name=""))");
    EXPECT_EQ(ErrorOf([&] { list->At(-1); }), R"(Index -1 out of array range! (count=3,name=""))");
    EXPECT_EQ(ErrorOf([&] { list->At("x"); }),
              R"(Try to do Get[string]() on Array token! (name=""))");
    EXPECT_THROW(list->At(3), JIndexOutOfRangeException);
    list->Set("0", "zero");
    list->Set(2, nullptr);
    EXPECT_EQ(list->ToString(), R"(["zero",2,null])");

    auto named = Object(R"({"list":[1]})");
    EXPECT_EQ(ErrorOf([&] { named->At("list")->At(1); }),
              R"(Index 1 out of array range! (count=1,name="list"))");

    auto empty = std::make_shared<JArray>();
    // First and Last answer an empty array with null, where At(0) would throw.
    EXPECT_EQ(empty->First(), nullptr);
    EXPECT_EQ(empty->Last(), nullptr);
}

// On an object a number is a name, not a position: index 3 makes a member "3" although there are
// no others before it.
TEST(JTokenTest, ObjectsTakeIndexesAsNames) {
    auto object = std::make_shared<JObject>();
    object->Set(3, "three");
    EXPECT_EQ(object->At("3")->AsString(), "three");
    EXPECT_EQ(object->At(3)->AsString(), "three");
    EXPECT_EQ(object->Keys(), std::vector<std::string>{"3"});
}

TEST(JTokenTest, MembersKeepTheirOrderAndReuseFreedPlaces) {
    auto object = Object(R"({"a":1,"b":2,"c":3})");
    EXPECT_TRUE(object->Remove("b"));
    EXPECT_FALSE(object->Remove("b"));
    object->Add("d", 4);
    EXPECT_EQ(object->ToString(), R"({"a":1,"d":4,"c":3})");

    // The place freed last is taken first. After d took the place of b, the order is a, d, c;
    // removing a and then c frees places 0 and 2. So e goes to 2 and f to 0, while d already
    // exists and is replaced where it stands, which gives f, d, e.
    object->Remove("a");
    object->Remove("c");
    object->Set("e", 5);
    object->Set("f", 6);
    object->Set("d", 7);
    EXPECT_EQ(object->ToString(), R"({"f":6,"d":7,"e":5})");
    EXPECT_EQ(object->Keys(), (std::vector<std::string>{"f", "d", "e"}));
}

TEST(JTokenTest, LargeObjectsFindEveryMember) {
    auto object = std::make_shared<JObject>();
    for (int i = 0; i < 200; ++i) {
        object->Set(Key("k", i), i);
    }
    for (int i = 0; i < 200; i += 2) {
        object->Remove(Key("k", i));
    }
    for (int i = 0; i < 50; ++i) {
        object->Set(Key("n", i), -i);
    }
    // 200 members less the 100 with even numbers, plus 50 new ones.
    EXPECT_EQ(object->Count(), 150);
    for (int i = 1; i < 200; i += 2) {
        EXPECT_EQ(object->At(Key("k", i))->AsInt(), i);
    }
    for (int i = 0; i < 200; i += 2) {
        EXPECT_TRUE(object->At(Key("k", i))->IsNone());
    }
    // The new members took the freed places, latest first: n0 the place of k198.
    std::vector<std::string> keys = object->Keys();
    // The fifty new members fill the even places downward from 198, so n49 lands on 100 and places
    // 0 to 98 stay free at even numbers. Up to place 99 only the fifty odd k members remain, which
    // puts k99 at position 49 and n49 right after it. At the end come n0 in place 198 and k199.
    EXPECT_EQ(keys[49], "k99");
    EXPECT_EQ(keys[50], "n49");
    EXPECT_EQ(keys[148], "n0");
    EXPECT_EQ(keys[149], "k199");
    EXPECT_EQ(object->At("n49")->AsInt(), -49);
}

// A null pointer, an empty token pointer, a null C string and an empty optional are each stored as
// a JNull token. Code that walks a collection can therefore use each element without checking the
// pointer.
TEST(JTokenTest, NullIsNeverStored) {
    auto object = std::make_shared<JObject>();
    object->Set("a", nullptr);
    object->Set("b", JTokenPtr());
    object->Set("c", static_cast<const char*>(nullptr));
    object->Set("d", std::optional<int>());
    auto list = std::make_shared<JArray>();
    list->Add(nullptr);
    list->Insert(0, JTokenPtr());
    for (const JTokenPtr& member : *object) {
        EXPECT_TRUE(member->IsNull()) << member->Name();
    }
    EXPECT_EQ(object->ToString(), R"({"a":null,"b":null,"c":null,"d":null})");
    EXPECT_EQ(list->ToString(), "[null,null]");
}

TEST(JTokenTest, NamesFollowTheLastStore) {
    auto shared = std::make_shared<JInt>(1);
    auto first = std::make_shared<JObject>();
    auto second = std::make_shared<JObject>();
    first->Set("x", shared);
    second->Set("y", shared);
    EXPECT_EQ(shared->Name(), "y");
    // A token carries a single name, and storing it in the second object renamed it. The first
    // object still finds it under "x", but printing uses the token's own name and shows "y".
    // Adding it to an array below leaves the name alone.
    EXPECT_EQ(first->ToString(), R"({"y":1})");
    EXPECT_EQ(first->At("x"), shared);

    auto list = std::make_shared<JArray>();
    list->Add(shared);
    EXPECT_EQ(shared->Name(), "y");
}

// The objects of a parsed array share the names of their keys: a token that
// leaves its object, outlives it or is renamed keeps the right name, and
// leaves every other member's name as it was.
TEST(JTokenTest, NamesOfParsedMembersStayRightAfterTheTreeChanges) {
    // The second row has its keys in the other order, so names cannot be shared by position alone.
    // The four tokens taken next each meet a different fate: left in place, removed, replaced by a
    // new value, and stored in another object.
    auto root =
        Object(R"({"rows":[{"level":1,"tip":"a"},{"tip":"b","level":2},{"level":3,"tip":"c"}]})");
    JTokenPtr rows = root->At("rows");
    JTokenPtr kept = rows->Get("0.level");
    JTokenPtr removed = rows->Get("1.tip");
    JTokenPtr replaced = rows->Get("2.level");
    JTokenPtr renamed = rows->Get("2.tip");

    ASSERT_TRUE(rows->At(1)->AsObject()->Remove("tip"));
    rows->At(2)->Set("level", 30);
    auto elsewhere = std::make_shared<JObject>();
    elsewhere->Set("hint", renamed);
    // Storing the tip of the last row elsewhere did not take it out of the row. It is now in both
    // objects under its new name, so the row prints "hint".
    EXPECT_EQ(root->ToString(),
              R"({"rows":[{"level":1,"tip":"a"},{"level":2},{"level":30,"hint":"c"}]})");
    EXPECT_EQ(rows->Get("0.tip")->Name(), "tip");
    EXPECT_EQ(rows->Get("1.level")->Name(), "level");

    // Both handles must go for the tree to be released; the tokens then have to answer with names
    // and values of their own.
    root.reset();
    rows.reset();
    struct Case {
        JTokenPtr token;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {kept, "level", "1"},
        {removed, "tip", "b"},
        {replaced, "level", "3"},
        {renamed, "hint", "c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.token->Name(), c.name) << c.text;
        EXPECT_EQ(c.token->ToString(), c.text) << c.name;
    }
    EXPECT_EQ(elsewhere->ToString(), R"({"hint":"c"})");
}

// A name belongs to the place in the parent, so the copy of "a" starts without one, while the
// members inside it keep theirs. Changing the copy must not reach the original.
TEST(JTokenTest, CopyIsDeepAndNameless) {
    auto object = Object(R"({"a":{"b":[1,{"c":"d"}]},"e":null})");
    JTokenPtr copy = object->At("a")->Copy();
    EXPECT_EQ(copy->Name(), "");
    EXPECT_EQ(copy->ToString(), R"({"b":[1,{"c":"d"}]})");
    copy->Get("b.1")->Set("c", "changed");
    EXPECT_EQ(object->Get("a.b.1.c")->AsString(), "d");
    EXPECT_EQ(object->Copy()->ToString(), object->ToString());
    EXPECT_TRUE(JNone("x").Copy()->IsNone());
    EXPECT_EQ(JNone("x").Copy()->Name(), "");
}

TEST(JTokenTest, MergeCombinesCollections) {
    auto target = Object(R"({"a":{"x":1},"b":[1,2]})");
    auto source = Object(R"({"a":{"y":2},"b":[9],"c":true})");
    // Objects merge by name and arrays by index, going down where both sides hold the same kind of
    // collection. [9] over [1,2] replaces the first element and leaves the second, giving [9,2].
    target->Merge(*source);
    EXPECT_EQ(target->ToString(), R"({"a":{"x":1,"y":2},"b":[9,2],"c":true})");
    // The target must not share tokens with the source, so changing the source afterwards leaves
    // the merged y at 2.
    source->Get("a")->Set("y", 3);
    EXPECT_EQ(target->Get("a.y")->AsInt(), 2);

    auto arrays = JArray::Parse(R"([{"a":1},[1],5])");
    // Index 0 holds two objects, which are combined. At index 1, 7 replaces 1 and 8 is appended.
    // At index 2 the kinds differ, so the source's object replaces 5, and "new" is appended
    // because the target has no index 3.
    arrays->Merge(*JArray::Parse(R"([{"b":2},[7,8],{"k":0},"new"])"));
    EXPECT_EQ(arrays->ToString(), R"([{"a":1,"b":2},[7,8],{"k":0},"new"])");

    auto self = Object(R"({"a":1})");
    // Source and target are the same object here; the merge has to end and change nothing.
    self->Merge(*self);
    EXPECT_EQ(self->ToString(), R"({"a":1})");
}

TEST(JTokenTest, EqualityComparesValuesByClassAndPayload) {
    struct Case {
        JTokenPtr a;
        JTokenPtr b;
        bool equal;
    };
    auto object = std::make_shared<JObject>();
    // Values are equal when class and content match, so a JInt and a JLong of 1 differ. The name
    // plays no part, as the two JNone tokens show. Collections compare by identity: two empty
    // objects are unequal, but an object equals itself.
    const Case cases[] = {
        {std::make_shared<JInt>(1), std::make_shared<JInt>(1), true},
        {std::make_shared<JInt>(1), std::make_shared<JLong>(1), false},
        {std::make_shared<JInt>(1), std::make_shared<JDouble>(1.0), false},
        {std::make_shared<JFloat>(0.0f), std::make_shared<JFloat>(-0.0f), true},
        {std::make_shared<JString>("a"), std::make_shared<JString>("a"), true},
        {std::make_shared<JString>("a"), std::make_shared<JString>("A"), false},
        {std::make_shared<JBool>(true), std::make_shared<JBool>(true), true},
        {std::make_shared<JNone>("a"), std::make_shared<JNone>("b"), true},
        {std::make_shared<JNull>(), std::make_shared<JNull>(), true},
        {std::make_shared<JNull>(), std::make_shared<JNone>(), false},
        {std::make_shared<JObject>(), std::make_shared<JObject>(), false},
        {object, object, true},
        {nullptr, nullptr, true},
        {nullptr, std::make_shared<JNull>(), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(JToken::AreEqual(cases[i].a, cases[i].b), cases[i].equal) << "case " << i;
        // Equal tokens need equal hashes. The row with 0.0f and -0.0f is the delicate one, since
        // the two are equal but have different bits. Null pointers have no token to ask, so they
        // are skipped.
        if (cases[i].equal && cases[i].a != nullptr) {
            EXPECT_EQ(cases[i].a->GetHashCode(), cases[i].b->GetHashCode()) << "case " << i;
        }
    }
    EXPECT_TRUE(JInt(2) == JInt(2));
    EXPECT_TRUE(JInt(2) != JLong(2));
}

TEST(JTokenTest, ArrayListOperations) {
    auto list = std::make_shared<JArray>(std::vector<JVariant>{1, "two", 3.5, true});
    EXPECT_EQ(list->ToString(), R"([1,"two",3.5,true])");
    EXPECT_EQ(list->IndexOf(std::make_shared<JString>("two")), 1);
    EXPECT_TRUE(list->Contains(std::make_shared<JBool>(true)));
    EXPECT_FALSE(list->Contains(std::make_shared<JLong>(1)));
    EXPECT_TRUE(list->Remove(std::make_shared<JInt>(1)));
    EXPECT_FALSE(list->Remove(std::make_shared<JInt>(1)));
    // Three elements are left after the removal, so inserting at 3 appends; the index may equal
    // the count but not exceed it, as the throw at 4 shows. RemoveAt needs an existing element and
    // already refuses 3.
    list->Insert(3, "end");
    list->RemoveAt(0);
    EXPECT_EQ(list->ToString(), R"([3.5,true,"end"])");
    EXPECT_THROW(list->Insert(4, 1), JIndexOutOfRangeException);
    EXPECT_THROW(list->RemoveAt(3), JIndexOutOfRangeException);

    std::vector<JTokenPtr> copied(4);
    // Three elements starting at 1 fill places 1 to 3 of the four and leave place 0 untouched.
    // Starting at 2 would need a fifth place, so that call throws.
    list->CopyTo(copied, 1);
    EXPECT_EQ(copied[0], nullptr);
    EXPECT_EQ(copied[3], list->Last());
    EXPECT_THROW(list->CopyTo(copied, 2), std::out_of_range);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
}

TEST(JTokenTest, CreateMakesTheKindOfTheValue) {
    struct Case {
        JVariant value;
        const char* text;
    };
    auto object = std::make_shared<JObject>();
    const Case cases[] = {
        {JVariant(), "null"},
        {JVariant(true), "True"},
        {JVariant(5), "5"},
        {JVariant(int64_t{5}), "5"},
        {JVariant(2.5f), "2.5"},
        {JVariant(2.5), "2.5"},
        {JVariant("text"), "text"},
        {JVariant(std::optional<int>()), "null"},
        {JVariant(JVariant::List{1, JVariant::List{"a"}}), R"([1,["a"]])"},
        {JVariant(object), "{}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JToken::Create(c.value)->ToString(), c.text);
    }
    // A token passed in is returned itself and not copied.
    EXPECT_EQ(JToken::Create(JVariant(object)), object);
    // A JInt of 5 prints the same text, so the class has to be checked separately. An unsigned
    // 64-bit value has no token class and is refused, even when it is as small as 5.
    EXPECT_NE(dynamic_cast<JLong*>(JToken::Create(JVariant(int64_t{5})).get()), nullptr);
    EXPECT_EQ(ErrorOf([] { JToken::Create(JVariant(uint64_t{5})); }),
              "Can not cast from UInt64 to JToken!");
}

TEST(JTokenTest, ConvenientBuilding) {
    auto object = std::make_shared<JObject>();
    object->Set("level", 3);
    object->Set("big", 5000000000LL);
    object->Set("ratio", 0.5f);
    object->Set("name", std::string("cat"));
    object->Set("on", true);
    object->Set("list", std::make_shared<JArray>());
    object->At("list")->AsArray()->Add("x");
    EXPECT_EQ(object->ToString(),
              R"({"level":3,"big":5000000000,"ratio":0.5,"name":"cat","on":true,"list":["x"]})");
    EXPECT_EQ((*object)["level"]->AsInt(), 3);
    enum class Kind { A, B, C };
    // The number is cast without checking that the enum has such a value: 3 lies past C, which is
    // 2, and is still returned in place of the default. The default is for members that give no
    // number, as with "none" below.
    EXPECT_EQ(object->At("level")->OptEnum(Kind::A), static_cast<Kind>(3));
    EXPECT_EQ(object->At("none")->OptEnum(Kind::B), Kind::B);
    EXPECT_EQ(JInt(2).AsEnum<Kind>(), Kind::C);
    EXPECT_EQ(object->ToJson(), object);
}

// At this depth, work that used a call for each level would likely exhaust the stack. Parsing,
// printing, copying and releasing are each run on such a tree, with arrays and objects tested
// apart.
TEST(JTokenTest, DeepTreesNeitherOverflowNorLeak) {
    const int depth = 200000;
    std::string text(depth, '[');
    text += std::string(depth, ']');
    JTokenPtr root = JToken::Parse(text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ToString().size(), text.size());
    // Releasing the root frees 200000 nested arrays in one go, which is a step of the test and not
    // just tidying up.
    root.reset();

    std::string objects;
    for (int i = 0; i < depth; ++i) {
        objects += "{\"a\":";
    }
    objects += "1" + std::string(depth, '}');
    JTokenPtr deep = JToken::Parse(objects);
    EXPECT_EQ(deep->ToString(), objects);
    EXPECT_EQ(deep->Copy()->ToString(), objects);
}

}  // namespace
}  // namespace tabby
