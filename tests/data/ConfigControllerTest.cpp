/*
 * Feeds configuration texts to ConfigController and checks the tables it builds, its level lookups
 * and the wording of its failures. Text() joins two level tables with REST, and tests that need a
 * damaged section replace one row in a copy of REST by plain text search, so the spelling and
 * spacing of those rows matter. The controller reads its text when its node becomes active, so a
 * bad text makes Load() throw. The configuration in the assets directory is checked as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/ConfigController.h"
#include "data/GameError.h"
#include "engine/base/Paths.h"
#include "engine/resources/Asset.h"
#include "engine/scene/Engine.h"
#include "json/JsonException.h"

namespace tabby {
namespace {

// Sections that the tests below do not look at, complete and valid.
const char* const REST = R"(
  "gem_store": {"Values": [["tool1", 40, 1, 1], ["tool2", 60, 1, 2]]},
  "block_type": {"Values": [[1, 3, 1], [2, 1, 1]]},
  "block_attribute": {"Values": [[1, 9, 1], [2, 1, 0]]},
  "row_length": {"Values": [[1, 0, 0, 0, 1, 1, 0, 0, 0], [2, 1, 2, 3, 4, 5, 6, 7, 8]]},
  "block_length": {"Values": [[1, 1, 1, 1, 1], [2, 0, 0, 0, 1]]})";

// Splices the tables in as raw text, so a cell such as 3E+09 reaches the parser as written. The
// rest follows a comma and must therefore begin with a section, without an outer brace.
std::string Text(const std::string& gameLevel, const std::string& outLevel,
                 const std::string& rest = REST) {
    return "{\"game_level\": {\"Values\": " + gameLevel +
           "}, \"out_level\": {\"Values\": " + outLevel + "}," + rest + "}";
}

// A file that cannot be opened gives an empty text, which the controller rejects, so the tests
// fail instead of passing on nothing.
std::string ShippedConfig() {
    std::ifstream file(Paths::AssetsDir() / "config.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ConfigControllerTest : public ::testing::Test {
protected:
    Engine engine;
    ConfigController* Load(const std::string& text) {
        // Each call makes a new root, so one test can hold two controllers and compare their
        // tables.
        return engine.CreateRoot("config")->AddComponent<ConfigController>(text);
    }
    // Returns the message of an E. An exception of another type passes through and fails the test,
    // so the template argument checks the type along with the text.
    template <class E>
    std::string FailureOf(const std::string& text) {
        try {
            Load(text);
        } catch (const E& e) {
            return e.what();
        }
        return "no failure";
    }
};

TEST_F(ConfigControllerTest, LevelLookupFollowsTheExclusiveCumulativeBounds) {
    auto* config = Load(Text("[[1, 100], [2, 300]]", "[[1, 10, \"gem\", 5]]"));
    EXPECT_EQ(ConfigController::Ins(), config);
    struct Case {
        int score;
        int level;
        float progress;
    };
    // A bound belongs to the next level: 100 is already level 2 with an empty bar. 299 gives (299
    // - 100) / (300 - 100) = 0.995. From the last bound on, the last level stays with a full bar,
    // and a negative score, which fits no level, ends up there too.
    for (auto [score, level, progress] :
         {Case{0, 1, 0}, Case{50, 1, 0.5f}, Case{100, 2, 0}, Case{299, 2, 0.995f}, Case{300, 2, 1},
          Case{10000, 2, 1}, Case{-5, 2, 1}}) {
        ScoreData data = config->GetScoreDataByScore(score);
        EXPECT_EQ(data.level, level) << score;
        EXPECT_FLOAT_EQ(data.progress, progress) << score;
    }
    // The experience table has one level up to 10, so 5 is half of it.
    EXPECT_EQ(config->GetOutScoreDataByScore(5), ScoreData(1, 0.5f));
    EXPECT_EQ(config->outLevelDataMap.at(1), OutLevelData(5, ToolType::Gem));
    EXPECT_EQ(config->gemStoreDataMap.at(ToolType::Tool2), GemStoreData(ToolType::Tool2, 60, 1, 2));
}

TEST_F(ConfigControllerTest, DescendingRowsLoadTheSameTables) {
    auto* ascending =
        Load(Text("[[1, 100], [2, 300]]", "[[1, 10, \"tool1\", 1], [2, 30, \"tool2\", 2]]"));
    auto* descending =
        Load(Text("[[2, 300], [1, 100]]", "[[2, 30, \"tool2\", 2], [1, 10, \"tool1\", 1]]"));
    // 99 and 100 lie on either side of the first bound. Divided by 10 the scores become 0, 9, 10,
    // 25 and 30, which meet the bounds 10 and 30 of the experience table in the same way.
    for (int score : {0, 99, 100, 250, 300}) {
        EXPECT_EQ(ascending->GetScoreDataByScore(score), descending->GetScoreDataByScore(score));
        EXPECT_EQ(ascending->GetOutScoreDataByScore(score / 10),
                  descending->GetOutScoreDataByScore(score / 10));
    }
    EXPECT_EQ(ascending->outLevelDataMap, descending->outLevelDataMap);
}

TEST_F(ConfigControllerTest, EmptyLevelTableGivesLevelZeroAndAFullBar) {
    auto* config = Load(Text("[]", "[]"));
    EXPECT_EQ(config->GetScoreDataByScore(42), ScoreData(0, 1.0f));
}

TEST_F(ConfigControllerTest, UnknownKindTextsFailWithTheTextNamed) {
    // Kinds are matched by exact case: "Gem" fails where "gem" loads in the other tests.
    EXPECT_EQ(FailureOf<GameError>(Text("[[1, 100]]", "[[1, 10, \"Gem\", 5]]")), "不存在的类型Gem");
    std::string gemForGems = REST;
    // The 7 counts the quotes. "gem" is a valid reward in out_level but not an article of the gem
    // store.
    gemForGems.replace(gemForGems.find("\"tool1\""), 7, "\"gem\"");
    EXPECT_EQ(FailureOf<GameError>(Text("[[1, 100]]", "[[1, 10, \"tool1\", 5]]", gemForGems)),
              "不存在的类型gem");
}

TEST_F(ConfigControllerTest, FailureKeepsTheTablesReadBeforeIt) {
    std::string badLength = REST;
    // Damages the second row of the last section, so the other sections and that section's first
    // row are read before the failure.
    badLength.replace(badLength.find("[2, 0, 0, 0, 1]"), 15, "[2, 0, 0]");
    ConfigController* config = nullptr;
    Node* node = engine.CreateRoot("config");
    // On an inactive node AddComponent returns before anything is read. The test thus holds the
    // pointer when activation throws, and can look at what was loaded.
    node->SetActive(false);
    config = node->AddComponent<ConfigController>(
        Text("[[1, 100], [2, 300]]", "[[1, 10, \"gem\", 5]]", badLength));
    EXPECT_ANY_THROW(node->SetActive(true));
    EXPECT_EQ(config->levelRowLengthMap.size(), 2u);
    // Level 1 was stored; the short row of level 2 was not.
    EXPECT_EQ(config->levelBlockLengthMap.size(), 1u);
    EXPECT_EQ(config->GetScoreDataByScore(150).level, 2);
}

TEST_F(ConfigControllerTest, MissingSectionsAndRepeatedLevelsFail) {
    EXPECT_THROW(Load("{}"), JsonException);
    EXPECT_NE(FailureOf<GameError>(Text("[[1, 100], [1, 300]]", "[]")).find("Key: 1"),
              std::string::npos);
    EXPECT_THROW(Load("not json"), JsonException);
}

TEST_F(ConfigControllerTest, DamagedTextsAndCellsFailNamingWhatIsWrong) {
    // The searched row must occur in REST: otherwise find returns npos and replace throws
    // std::out_of_range.
    auto withRow = [](const char* from, const char* to) {
        std::string rest = REST;
        rest.replace(rest.find(from), std::string(from).size(), to);
        return Text("[[1, 100], [2, 300]]", "[[1, 10, \"gem\", 5]]", rest);
    };
    struct Case {
        std::string text;
        const char* message;
    };
    // Columns count from 0, so column 1 is the cell after the level. -2147483649 is one below the
    // smallest 32-bit value, and 3E+09 is whole but above the largest, 2147483647. A weight of
    // 2147483647 is itself accepted; the 1 after it pushes the sum over the limit.
    const Case cases[] = {
        {"", "the configuration text is no JSON object"},
        {"  // nothing but a comment\n", "the configuration text is no JSON object"},
        {"[]", "the configuration text is no JSON object"},
        {withRow("[2, 1, 1]]", "[2, -2147483649, 1]]"),
         "block_type: -2147483649 in column 1 is no 32-bit whole number"},
        {withRow("[2, 1, 1]]", "[2, 1.5, 1]]"),
         "block_type: 1.5 in column 1 is no 32-bit whole number"},
        {Text("[[1, 100], [2, 3E+09]]", "[]"),
         "game_level: 3E+09 in column 1 is no 32-bit whole number"},
        {withRow("[2, 1, 1]]", "[2, 1, -1]]"), "block_type: the weight -1 in column 2 is negative"},
        {withRow("[2, 1, 1]]", "[2, 2147483647, 1]]"),
         "block_type: the weight 1 in column 2 makes the row's sum too large"},
        // Bounds that do not rise would overflow the level lookup's subtraction.
        {Text("[[1, -2147483648], [2, 2147483647]]", "[]"),
         "game_level: the bound -2147483648 of level 1 does not rise above 0"},
        {Text("[[1, 100], [2, 100]]", "[]"),
         "game_level: the bound 100 of level 2 does not rise above 100"},
        {Text("[[1, 100], [3, 300]]", "[]"),
         "game_level: level 2 is missing; levels run from 1 without gaps"},
        {Text("[[1, 100]]", "[[2, 10, \"gem\", 5]]"),
         "out_level: level 1 is missing; levels run from 1 without gaps"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureOf<GameError>(c.text), c.message) << c.text;
        // The same check decides whether an override of the text can be used.
        EXPECT_EQ(ConfigController::TextFault(TextAsset("config", c.text)), c.message);
    }
    EXPECT_EQ(ConfigController::TextFault(TextAsset("config", ShippedConfig())), "");
    // An empty object is valid JSON but lacks the sections, so only the presence of a fault is
    // checked, not its wording.
    EXPECT_EQ(ConfigController::TextFault(TextAsset("config", "{}")).empty(), false);
}

TEST_F(ConfigControllerTest, WeightsDriveTheDrawsAndAllZeroFailsOnlyWhenDrawn) {
    std::string zero = REST;
    // Clears both weights of level 2 in block_attribute. The text still loads; the draw from that
    // row is what throws.
    zero.replace(zero.find("[2, 1, 0]"), 9, "[2, 0, 0]");
    auto* config = Load(Text("[[1, 100], [2, 300]]", "[[1, 10, \"gem\", 5]]", zero));
    for (int i = 0; i < 200; ++i) {
        int length = config->levelRowLengthMap.at(1).GetNext();
        // Level 1 of row_length has weight only in its fourth and fifth columns, so only lengths 4
        // and 5 may come up. Level 2 of block_length has weight only in the fourth, so each draw
        // gives 4.
        EXPECT_TRUE(length == 4 || length == 5) << length;
        EXPECT_EQ(config->levelBlockLengthMap.at(2).GetNext(), 4);
    }
    EXPECT_THROW(config->levelAttributeMap.at(2).GetNext(), GameError);
}

TEST_F(ConfigControllerTest, ShippedConfigurationIsComplete) {
    auto* config = Load(ShippedConfig());
    // A score past the last bound yields the last level, which is also the number of levels
    // because they run from 1 without gaps.
    int levels = config->GetScoreDataByScore(1 << 30).level;
    ASSERT_GT(levels, 5);
    for (int level = 1; level <= levels; ++level) {
        EXPECT_EQ(config->levelBlockRandomMap.count(level), 1u) << level;
        EXPECT_EQ(config->levelAttributeMap.count(level), 1u) << level;
        EXPECT_EQ(config->levelRowLengthMap.count(level), 1u) << level;
        EXPECT_EQ(config->levelBlockLengthMap.count(level), 1u) << level;
    }
    int expLevels = config->GetOutScoreDataByScore(1 << 30).level;
    // Stops before the last experience level, so a missing reward there does not fail the test.
    for (int level = 1; level < expLevels; ++level) {
        EXPECT_EQ(config->outLevelDataMap.count(level), 1u) << level;
    }
    for (ToolType tool : {ToolType::Tool1, ToolType::Tool2, ToolType::Tool3}) {
        // at() throws for a tool the store does not list, so this checks its presence as well as
        // its price.
        EXPECT_GT(config->gemStoreDataMap.at(tool).gemCost, 0);
    }
}

}  // namespace
}  // namespace tabby
