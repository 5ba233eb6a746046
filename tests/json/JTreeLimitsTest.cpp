#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "JsonErrorOf.h"
#include "json/JArray.h"
#include "json/JObject.h"
#include "json/JToken.h"
#include "json/JsonMapper.h"

// Trees as deep and as wide as hostile or careless text makes them: every
// operation works without recursion on the depth, frees on any thread at any
// time, and finds repeated keys without comparing every pair.

namespace tabby {

struct Nest {
    std::shared_ptr<Nest> inner;
};

template <>
struct JsonDescription<Nest> {
    static constexpr const char* NAME = "Nest";
    static void Describe(JsonMembers<Nest>& members) { members.Field("inner", &Nest::inner); }
};

namespace {

using test::ErrorOf;

constexpr int DEEP = 200000;

// {"a":{"a":...{"<leaf>":<value>}...}} with `depth` objects.
std::string NestedObjects(int depth, const std::string& leaf, const std::string& value) {
    std::string text;
    for (int i = 1; i < depth; ++i) {
        text += "{\"a\":";
    }
    text += "{\"" + leaf + "\":" + value + "}";
    text.append(static_cast<size_t>(depth - 1), '}');
    return text;
}

// The innermost object, reached one member at a time: every level gets its token.
JTokenPtr Innermost(JTokenPtr token) {
    while (token->IsObject() && token->At("a")->IsObject()) {
        token = token->At("a");
    }
    return token;
}

// A tree whose every level has been opened into tokens, and one built member by member.
JTokenPtr OpenedDeepTree() {
    JTokenPtr root = JToken::Parse(NestedObjects(DEEP, "x", "1"));
    Innermost(root);
    return root;
}

JTokenPtr BuiltDeepTree() {
    auto root = std::make_shared<JObject>();
    auto at = root;
    for (int i = 1; i < DEEP; ++i) {
        auto inner = std::make_shared<JObject>();
        at->Set("a", inner);
        at = inner;
    }
    return root;
}

TEST(JTreeLimitsTest, MergeOfTwoHundredThousandLevels) {
    JTokenPtr target = JToken::Parse(NestedObjects(DEEP, "x", "1"));
    JTokenPtr source = JToken::Parse(NestedObjects(DEEP, "y", "[2]"));
    target->AsObject()->Merge(*source->AsObject());
    JTokenPtr innermost = Innermost(target);
    EXPECT_EQ(innermost->ToString(), R"({"x":1,"y":[2]})");
    // The merged value is a copy.
    Innermost(source)->At("y")->AsArray()->Add(3);
    EXPECT_EQ(innermost->ToString(), R"({"x":1,"y":[2]})");
    EXPECT_EQ(target->ToString().size(), NestedObjects(DEEP, "x", "1").size() + 8);

    // Arrays in arrays merge element by element, as deep.
    std::string arrays = std::string(DEEP, '[') + "1" + std::string(DEEP, ']');
    std::string longer = std::string(DEEP, '[') + "5,6" + std::string(DEEP, ']');
    auto list = JArray::Parse(arrays);
    list->Merge(*JArray::Parse(longer));
    EXPECT_EQ(list->ToString(), longer);

    // And trees built in code, which have no parsed text behind them.
    JTokenPtr built = BuiltDeepTree();
    built->AsObject()->Merge(*JObject::Parse(NestedObjects(DEEP, "z", "true")));
    EXPECT_EQ(Innermost(built)->ToString(), R"({"z":true})");
}

TEST(JTreeLimitsTest, DeepTreesCopyPrintAndCompareWithoutRecursion) {
    for (const JTokenPtr& tree : {OpenedDeepTree(), BuiltDeepTree()}) {
        JTokenPtr copy = tree->Copy();
        EXPECT_EQ(copy->ToString(), tree->ToString());
        EXPECT_FALSE(JToken::AreEqual(copy, tree));
        Innermost(copy)->AsObject()->Set("changed", true);
        EXPECT_NE(copy->ToString(), tree->ToString());
    }
}

TEST(JTreeLimitsTest, DeepTreesAreFreedOnAnotherThread) {
    struct Case {
        JTokenPtr (*make)();
        const char* innermost;
    };
    for (const Case& c : {Case{OpenedDeepTree, R"({"x":1})"}, Case{BuiltDeepTree, "{}"}}) {
        JTokenPtr tree = c.make();
        std::thread([held = std::move(tree)]() mutable { held.reset(); }).join();
        EXPECT_EQ(tree, nullptr);

        // Made on a thread that has ended by the time the tree is freed here.
        JTokenPtr orphan;
        std::thread([&] { orphan = c.make(); }).join();
        EXPECT_EQ(Innermost(orphan)->ToString(), c.innermost);
        orphan.reset();
    }
}

TEST(JTreeLimitsTest, DeepTreesAreFreedAtExit) {
    EXPECT_EXIT(
        {
            // Freed after main ends and after the threads that made them.
            static JTokenPtr opened = OpenedDeepTree();
            static JTokenPtr built;
            std::thread([] { built = BuiltDeepTree(); }).join();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(JTreeLimitsTest, RepeatedKeysKeepTheLastValueInTheFirstPlace) {
    // Time linear in the number of members is shown by the json_bench cases
    // repeats/N and wide/N; here, that every repeat is found.
    const int copies = 200000;
    std::string text = "{\"b\":0";
    for (int i = 0; i < copies; ++i) {
        text += ",\"a\":" + std::to_string(i);
    }
    text += "}";
    auto object = JObject::Parse(text);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Count(), 2);
    EXPECT_EQ(object->ToString(), "{\"b\":0,\"a\":" + std::to_string(copies - 1) + "}");

    // Many keys, each repeated once in reverse order past the first place.
    const int keys = 1000;
    std::string twice = "{";
    for (int i = 0; i < keys; ++i) {
        twice += "\"k" + std::to_string(i) + "\":1,";
    }
    for (int i = keys - 1; i >= 0; --i) {
        twice += "\"k" + std::to_string(i) + "\":[" + std::to_string(i) + "]" + (i > 0 ? "," : "}");
    }
    auto repeated = JObject::Parse(twice);
    ASSERT_EQ(repeated->Count(), keys);
    EXPECT_EQ(repeated->Keys()[3], "k3");
    EXPECT_EQ(repeated->At("k3")->ToString(), "[3]");
    EXPECT_EQ(repeated->Copy()->ToString(), repeated->ToString());

    // Inside arrays of objects, where keys are shared between objects.
    auto nested = JArray::Parse(R"([[{"a":1,"b":2}],[{"a":3,"b":4,"a":5}],{"c":{"d":1,"d":2}}])");
    EXPECT_EQ(nested->ToString(), R"([[{"a":1,"b":2}],[{"a":5,"b":4}],{"c":{"d":2}}])");
    EXPECT_EQ(nested->At(2)->Get("c.d")->AsInt(), 2);
}

TEST(JTreeLimitsTest, AMillionKeysInOneObject) {
    const int keys = 1000000;
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + (i + 1 < keys ? "," : "}");
    }
    auto object = JObject::Parse(text);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Count(), keys);
    EXPECT_EQ(object->ToString(), text);
    EXPECT_EQ(object->At("k999999")->AsInt(), 999999);
    EXPECT_EQ(object->At("k500000")->Name(), "k500000");
    EXPECT_TRUE(object->At("k1000000")->IsNone());
}

TEST(JTreeLimitsTest, TheMapperStopsAtItsDepthOnBothSides) {
    std::string deep;
    for (int i = 0; i < DEEP; ++i) {
        deep += "{\"inner\":";
    }
    deep += "null" + std::string(DEEP, '}');
    EXPECT_EQ(ErrorOf([&] { JsonMapper::ToObject<Nest>(deep); }),
              "Max allowed object depth reached while trying to import to type Nest");
    EXPECT_EQ(ErrorOf([&] { JsonMapper::ToObject<std::vector<Nest>>("[" + deep + "]"); }),
              "Max allowed object depth reached while trying to import to type Nest");

    // What writing allows, reading allows.
    auto nest = std::make_shared<Nest>();
    for (int i = 1; i < JsonMapper::max_nesting_depth; ++i) {
        auto outer = std::make_shared<Nest>();
        outer->inner = nest;
        nest = outer;
    }
    std::string text = JsonMapper::ToJson(nest);
    std::optional<Nest> read = JsonMapper::ToObject<Nest>(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(JsonMapper::ToJson(*read), text);
    auto deeper = std::make_shared<Nest>();
    deeper->inner = nest;
    EXPECT_EQ(ErrorOf([&] { JsonMapper::ToJson(deeper); }),
              "Max allowed object depth reached while trying to export from type Nest");
}

}  // namespace
}  // namespace tabby
