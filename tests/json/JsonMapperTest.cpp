/*
 * Checks how JsonMapper turns C++ records, containers and scalars into JSON text and back. Each
 * record type is tied to its JSON names by a JsonDescription specialization, and the tests then
 * drive ToJson and ToObject over those types, comparing exact text, values or error messages.
 * Failing conversions run through ErrorOf, which turns a JsonException into its message. Importers
 * and exporters are registered through static calls and outlive the statement that adds them, so a
 * test that registers one must unregister it before it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "JsonErrorOf.h"
#include "json/JsonException.h"
#include "json/JsonMapper.h"

namespace tabby {
namespace {

// Low is negative on purpose: the writer emits it as an unsigned 64-bit number, so -1 appears as
// 18446744073709551615.
enum class Wide : int64_t { Low = -1, High = 5 };
enum class Narrow : int32_t { A = 0, B = 7 };

struct Tools {
    std::vector<int> counts;
    std::map<std::string, double> prices;
};

struct Player {
    int level = 0;
    std::string name;
    float speed = 0;
    double ratio = 0;
    uint8_t small = 0;
    std::optional<int> best;
    Narrow narrow = Narrow::A;
    Wide wide = Wide::Low;
    Tools tools;
    // Registered with JsonIgnoreAttribute, so it is absent from written text, and a "secret" in
    // the input leaves "kept" in place.
    std::string secret = "kept";
    int rank = 0;

    int Rank() const { return rank; }
    void SetRank(int value) { rank = value; }
    int Derived() const { return level * 2; }
};

// Self-referencing record whose nesting depth equals the number of links, used to reach the depth
// limit.
struct Chain {
    std::shared_ptr<Chain> next;
};

struct Pair {
    double d = 0;
    float f = 0;
};

}  // namespace

// An explicit specialization must sit in a namespace that encloses its template, so the unnamed
// namespace is closed before these descriptions and reopened after them.
template <>
struct JsonDescription<Tools> {
    static constexpr const char* NAME = "Tools";
    static void Describe(JsonMembers<Tools>& members) {
        members.Field("counts", &Tools::counts);
        members.Field("prices", &Tools::prices);
    }
};

template <>
struct JsonDescription<Player> {
    static constexpr const char* NAME = "Player";
    static void Describe(JsonMembers<Player>& members) {
        members.Field("level", &Player::level);
        members.Field("name", &Player::name);
        members.Field("speed", &Player::speed);
        members.Field("ratio", &Player::ratio);
        members.Field("small", &Player::small);
        members.Field("best", &Player::best);
        members.Field("narrow", &Player::narrow);
        members.Field("wide", &Player::wide);
        members.Field("tools", &Player::tools);
        members.Field("secret", &Player::secret, JsonIgnoreAttribute{});
        // Properties are written ahead of fields even though they are registered last here.
        members.Property("Rank", &Player::Rank, &Player::SetRank);
        // With no setter the property is write-only in JSON terms: it is exported, while a value
        // for it in the input is accepted and dropped.
        members.Property("Derived", &Player::Derived, nullptr);
    }
};

template <>
struct JsonDescription<Chain> {
    static constexpr const char* NAME = "Chain";
    static void Describe(JsonMembers<Chain>& members) { members.Field("next", &Chain::next); }
};

template <>
struct JsonDescription<Pair> {
    static constexpr const char* NAME = "Pair";
    static void Describe(JsonMembers<Pair>& members) {
        members.Field("d", &Pair::d);
        members.Field("f", &Pair::f);
    }
};

namespace {

using test::ErrorOf;

// Builds from the tail towards the head, so the first link made is the innermost one and has a
// null next. A length of 0 returns null.
std::shared_ptr<Chain> MakeChain(int length) {
    std::shared_ptr<Chain> head;
    for (int i = 0; i < length; ++i) {
        auto link = std::make_shared<Chain>();
        link->next = head;
        head = link;
    }
    return head;
}

TEST(JsonMapperTest, WritesRecordsPropertiesFirst) {
    Player player;
    player.level = 3;
    player.name = "Tom";
    player.speed = 1.5f;
    player.ratio = 0.25;
    player.small = 200;
    player.narrow = Narrow::B;
    player.wide = Wide::Low;
    player.tools.counts = {1, 2};
    player.tools.prices = {{"a", 2.0}};
    player.rank = 9;
    EXPECT_EQ(JsonMapper::ToJson(player),
              R"({"Rank":9,"Derived":6,"level":3,"name":"Tom","speed":1.5,"ratio":0.25,)"
              R"("small":200,"best":null,"narrow":7,"wide":18446744073709551615,)"
              R"("tools":{"counts":[1,2],"prices":{"a":2.0}}})");
    // The second argument selects indented output, where an empty container still puts its closing
    // bracket on a new line.
    EXPECT_EQ(JsonMapper::ToJson(Tools{}, true),
              "{\n\t\t\t\t\"counts\": [\n\t\t\t\t],\n\t\t\t\t\"prices\": {\n\t\t\t\t}\n}");
}

TEST(JsonMapperTest, ReadsRecords) {
    // Members are matched by name, so the input order is free. Unknown members are skipped with
    // everything nested in them, and the whole number 3 is accepted for the double ratio.
    auto player = JsonMapper::ToObject<Player>(
        R"({"level":4,"name":"Ann","speed":2.5,"small":5,"best":8,"narrow":7,"wide":5,)"
        R"("tools":{"counts":[3,4],"prices":{"x":2}},"Rank":2,"Derived":100,"secret":"s",)"
        R"("unknown":{"deep":[1,{"a":2}]},"ratio":3})");
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->level, 4);
    EXPECT_EQ(player->name, "Ann");
    EXPECT_EQ(player->speed, 2.5f);
    EXPECT_EQ(player->ratio, 3.0);
    EXPECT_EQ(player->small, 5);
    EXPECT_EQ(player->best, 8);
    EXPECT_EQ(player->narrow, Narrow::B);
    EXPECT_EQ(player->wide, Wide::High);
    EXPECT_EQ(player->tools.counts, (std::vector<int>{3, 4}));
    EXPECT_EQ(player->tools.prices.at("x"), 2.0);
    EXPECT_EQ(player->rank, 2);
    EXPECT_EQ(player->secret, "kept");
    EXPECT_EQ(JsonMapper::ToObject<Player>(""), std::nullopt);
    EXPECT_EQ(JsonMapper::ToObject<Player>(R"({"best":null})")->best, std::nullopt);
}

TEST(JsonMapperTest, ReportsMappingErrorsExactly) {
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    // Messages are compared whole. A fraction such as 1.5 is read as Single and has no built-in
    // conversion to Double, 300 does not fit the 0 to 255 range of Byte, and a chain of 101 links
    // is one past the depth limit.
    const Case cases[] = {
        {[] { JsonMapper::ToObject<Pair>(R"({"d":1.5})"); },
         "Can't assign value '1.5' (type Single) to type Double"},
        {[] { JsonMapper::ToObject<Player>(R"({"level":null})"); },
         "Can't assign null to an Instance of type Int32"},
        {[] { JsonMapper::ToObject<Player>(R"({"level":"3"})"); },
         "Can't assign value '3' (type String) to type Int32"},
        {[] { JsonMapper::ToObject<Player>(R"({"small":300})"); },
         "Can't assign value '300' (type Int32) to type Byte"},
        {[] { JsonMapper::ToObject<Player>(R"({"name":[1]})"); },
         "Type String can't act as an array"},
        {[] { JsonMapper::ToObject<Player>(R"({"level":true})"); },
         "Can't assign value 'True' (type Boolean) to type Int32"},
        {[] { JsonMapper::ToObject<std::vector<int>>("[1,2.5]"); },
         "Can't assign value '2.5' (type Single) to type Int32"},
        {[] { JsonMapper::ToJson(MakeChain(101)); },
         "Max allowed object depth reached while trying to export from type Chain"},
        {[] { JsonMapper::ToObject<Player>(R"({"level":1)"); },
         "Input doesn't evaluate to proper JSON text"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ErrorOf(cases[i].action), cases[i].message) << "case " << i;
    }

    // Skipping unknown members is the default, so it is switched off here. "level" is known and
    // passes, which leaves "other" to raise the error.
    JsonReader strict(R"({"level":1,"other":2})");
    strict.SetSkipNonMembers(false);
    EXPECT_EQ(ErrorOf([&] { JsonMapper::ToObject<Player>(strict); }),
              "The type Player doesn't have the property 'other'");
    // A null top-level pointer raises std::invalid_argument, which ErrorOf does not catch, hence
    // the direct check.
    EXPECT_THROW(JsonMapper::ToJson(std::shared_ptr<Player>()), std::invalid_argument);
}

TEST(JsonMapperTest, DepthLimitAllowsAHundredLevels) {
    // Together with the 101-link error case this pins the limit: 100 nested objects pass, and the
    // null inside the last one adds no level.
    EXPECT_NO_THROW(JsonMapper::ToJson(MakeChain(100)));
    auto chain = JsonMapper::ToObject<std::shared_ptr<Chain>>(JsonMapper::ToJson(MakeChain(3)));
    ASSERT_TRUE(chain.has_value());
    EXPECT_NE((*chain)->next->next, nullptr);
    EXPECT_EQ((*chain)->next->next->next, nullptr);
}

TEST(JsonMapperTest, ImportersAndExportersCanBeRegistered) {
    // The importer bridges the missing Single to Double conversion: 1.5 is read as a float and
    // doubled to 3.0.
    JsonMapper::RegisterImporter<float, double>([](const float& value) { return value * 2.0; });
    EXPECT_EQ(JsonMapper::ToObject<Pair>(R"({"d":1.5})")->d, 3.0);
    // Left registered, the importer would also make the Double error case in the mapping error
    // test succeed whenever that test ran later.
    JsonMapper::UnregisterImporters();
    EXPECT_THROW(JsonMapper::ToObject<Pair>(R"({"d":1.5})"), JsonException);

    // The exporter replaces the numeric form of the enum and applies to elements inside a
    // container too. Once it is removed, the numbers 0 and 7 return.
    JsonMapper::RegisterExporter<Narrow>([](const Narrow& value, JsonWriter& writer) {
        writer.Write(value == Narrow::B ? "B" : "A");
    });
    EXPECT_EQ(JsonMapper::ToJson(std::vector<Narrow>{Narrow::A, Narrow::B}), R"(["A","B"])");
    JsonMapper::UnregisterExporters();
    EXPECT_EQ(JsonMapper::ToJson(std::vector<Narrow>{Narrow::A, Narrow::B}), "[0,7]");
}

TEST(JsonMapperTest, ListsMapsAndScalars) {
    // 3000000000 is above the 32-bit signed maximum of 2147483647, so it must be read as a 64-bit
    // value.
    auto lists = JsonMapper::ToObject<std::vector<std::vector<int64_t>>>("[[1,3000000000],[]]");
    ASSERT_TRUE(lists.has_value());
    EXPECT_EQ((*lists)[0][1], 3000000000LL);
    EXPECT_TRUE((*lists)[1].empty());
    // A null element becomes an empty string instead of failing, unlike null for an int.
    auto names = JsonMapper::ToObject<std::vector<std::string>>(R"(["a",null,"c"])");
    EXPECT_EQ(*names, (std::vector<std::string>{"a", "", "c"}));
    // JSON keys are text, so they are converted to the key type of the map. The same range checks
    // apply: "300" is refused for an int8_t key.
    auto keyed = JsonMapper::ToObject<std::map<int, std::optional<int>>>(R"({"1":2,"3":null})");
    EXPECT_EQ(ErrorOf([] { JsonMapper::ToObject<std::map<int8_t, int>>(R"({"300":1})"); }),
              "Can't assign value '300' (type String) to type SByte");
    EXPECT_EQ(keyed->at(1), 2);
    EXPECT_EQ(keyed->at(3), std::nullopt);
    EXPECT_EQ(JsonMapper::ToJson(std::map<int, bool>{{2, true}}), R"({"2":true})");
    EXPECT_EQ(JsonMapper::ToJson(std::vector<unsigned>{4000000000u}), "[4000000000]");
    EXPECT_EQ(JsonMapper::ToJson(std::vector<char32_t>{U'\u00e9'}), R"(["\u00E9"])");
    EXPECT_EQ(*JsonMapper::ToObject<std::vector<char32_t>>(R"(["x"])"),
              std::vector<char32_t>{U'x'});
    EXPECT_EQ(*JsonMapper::ToObject<std::vector<float>>("[5, 1.5]"), (std::vector<float>{5, 1.5f}));
}

TEST(JsonMapperTest, DescriptionsAreSharedBetweenThreads) {
    std::vector<std::thread> threads;
    // Sized before any thread starts, so the elements never move and each thread can write its own
    // slot without a lock.
    std::vector<std::string> texts(8);
    for (size_t i = 0; i < texts.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&texts, i] {
            Tools tools;
            tools.counts = {static_cast<int>(i)};
            texts[i] = JsonMapper::ToJson(tools);
            JsonMapper::ToObject<Tools>(texts[i]);
        });
    }
    // Every thread must be joined before texts is read, and destroying a thread that is still
    // joinable would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(texts[5], R"({"counts":[5],"prices":{}})");
}

}  // namespace
}  // namespace tabby
