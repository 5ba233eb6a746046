/*
 * Checks how Game draws the rows that rise from below and puts them on the board, and how the
 * preview shows them. A test writes weights into a JSON config and hands it to UseConfig, after
 * which the score on game picks the table row that RandonConfig, RandomConfigNotDown and PutInBase
 * draw by. Tables with a single non-zero weight make a draw certain; where chance remains, many
 * draws are gathered into a set and compared with every allowed outcome.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "BoardFixture.h"
#include "core/CanNotPutException.h"
#include "core/Game.h"
#include "core/NextTip.h"
#include "data/ConfigController.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "ui/scenes/NextTipTemplates.h"

namespace tabby::test {
namespace {

// Weights of level 1, pasted unquoted into the JSON, so each string must keep its number of
// entries. The place of an entry is the outcome: the 1 in fifth place of rowLength means rows of 5
// cells. In blockType the second entry is electric, in attribute it is a gem.
struct Weights {
    std::string rowLength = "0, 0, 0, 0, 1, 0, 0, 0";
    std::string blockLength = "0, 0, 0, 1";
    std::string blockType = "1, 0";
    std::string attribute = "1, 0";
};

// Level 2 has equal weights throughout, so a test that stays at level 1 sees only the weights it
// passed.
std::string ConfigText(const Weights& w) {
    return R"({"game_level": {"Values": [[1, 100], [2, 300]]}, "out_level": {"Values": []},
               "gem_store": {"Values": []},
               "block_type": {"Values": [[1, )" +
           w.blockType + R"(], [2, 1, 1]]},
               "block_attribute": {"Values": [[1, )" +
           w.attribute + R"(], [2, 1, 1]]},
               "row_length": {"Values": [[1, )" +
           w.rowLength + R"(], [2, 1, 1, 1, 1, 1, 1, 1, 1]]},
               "block_length": {"Values": [[1, )" +
           w.blockLength + R"(], [2, 1, 1, 1, 1]]}})";
}

// A file that cannot be opened yields an empty string here, not an error.
std::string ShippedConfig() {
    std::ifstream file(Paths::AssetsDir() / "config.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class RowGenerationTest : public BoardTest {
protected:
    // The game is wired by hand and no round is started, so a test calls the drawing methods
    // directly on a board it has filled itself.
    RowGenerationTest() {
        game = grids->GetNode()->AddComponent<Game>();
        game->grids = grids;
        game->nextTip = BuildNextTip(grids->GetNode()->Parent(), grids);
    }

    void UseConfig(const std::string& text) {
        if (_config != nullptr) {
            Destroy(_config->GetNode());
        }
        Node* node = grids->GetNode()->Parent()->AddChild("Config");
        _config = node->AddComponent<ConfigController>(text);
    }

    // Every bar inside columns 0..7, none overlapping.
    static void ExpectValidRow(const std::vector<TipBar>& row) {
        // The ASSERT macros leave only this helper; the calling test runs on after a failure.
        std::set<int> cells;
        for (TipBar bar : row) {
            ASSERT_GE(bar.pos, 0);
            ASSERT_GE(bar.length, 1);
            ASSERT_LE(bar.pos + bar.length, 8);
            for (int x = bar.pos; x < bar.pos + bar.length; ++x) {
                ASSERT_TRUE(cells.insert(x).second) << "bars overlap at column " << x;
            }
        }
    }

    Game* game = nullptr;

private:
    ConfigController* _config = nullptr;
};

// The second block is drawn as 4 too, but only 5 - 4 = 1 cell is left for it.
TEST_F(RowGenerationTest, LengthsAddUpToTheRowLengthAndTheLastIsCutShort) {
    UseConfig(ConfigText({}));  // rows of 5 cells, blocks of 4
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 4000; ++i) {
        auto row = game->RandonConfig();
        ASSERT_EQ(row.size(), 2u);
        EXPECT_EQ(row[0].length, 4);
        EXPECT_EQ(row[1].length, 1);
        ExpectValidRow(row);
        seen.insert({row[0].pos, row[1].pos});
    }
    // From the left end: the second bar from 4 to 7, the first from 0 to its
    // position - 4. From the right end: u = [4, 3]; the second from 0 to 3,
    // the first from its position + 1 to 4. Every placement of both turns up.
    std::set<std::pair<int, int>> expected;
    // With the second bar at 6, the first may start at 0 to 2 and so ends at column 5 at the
    // latest. This loop gives 10 pairs and the next another 10; none is shared, as the first bar
    // lies left of the second here and right of it there.
    for (int second = 4; second <= 7; ++second) {
        for (int first = 0; first <= second - 4; ++first) {
            expected.insert({first, second});
        }
    }
    for (int second = 0; second <= 3; ++second) {
        for (int first = second + 1; first <= 4; ++first) {
            expected.insert({first, second});
        }
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(RowGenerationTest, RowOfEightCellsLeavesNoGap) {
    Weights w;
    w.rowLength = "0, 0, 0, 0, 0, 0, 0, 1";
    w.blockLength = "1, 1, 1, 1";
    UseConfig(ConfigText(w));
    for (int i = 0; i < 200; ++i) {
        auto row = game->RandonConfig();
        ExpectValidRow(row);
        int cells = 0;
        for (TipBar bar : row) {
            cells += bar.length;
        }
        // Eight cells that do not overlap within columns 0 to 7 leave no column free.
        EXPECT_EQ(cells, 8);
    }
}

TEST_F(RowGenerationTest, LevelFollowsTheScore) {
    Weights w;
    w.rowLength = "1, 0, 0, 0, 0, 0, 0, 0";  // level 1: always one cell
    UseConfig(ConfigText(w));
    bool longer = false;
    game->Data.Score = 150;  // level 2: any length
    for (int i = 0; i < 100; ++i) {
        // Level 1 could only give one bar of one cell, so anything longer proves that the weights
        // of level 2 were used.
        longer = longer || game->RandonConfig().size() > 1 || game->RandonConfig()[0].length > 1;
    }
    EXPECT_TRUE(longer);
}

TEST_F(RowGenerationTest, NotDownReturnsTheFirstDrawOverAnEmptyRowOne) {
    UseConfig(ConfigText({}));
    Random::Seed(5);
    auto first = game->RandonConfig();
    // The same seed replays the same draw, so the rows match only if the first draw is accepted
    // without another.
    Random::Seed(5);
    EXPECT_EQ(game->RandomConfigNotDown(), first);
}

TEST_F(RowGenerationTest, NotDownKeepsAnyColumnUnderEveryBlockOfRowOne) {
    Weights w;
    w.rowLength = "1, 0, 0, 0, 0, 0, 0, 0";
    w.blockLength = "1, 0, 0, 0";
    UseConfig(ConfigText(w));
    Put(1, 3, {3, 1});
    std::set<int> positions;
    for (int i = 0; i < 300; ++i) {
        auto row = game->RandomConfigNotDown();
        ASSERT_EQ(row.size(), 1u);
        positions.insert(row[0].pos);
    }
    // The block covers columns 3 to 5 and one cell under any of them holds it up. Equality also
    // rules out a row that would let it fall.
    EXPECT_EQ(positions, (std::set<int>{3, 4, 5}));
}

TEST_F(RowGenerationTest, NotDownFallsBackWhenNoDrawCanHoldRowOneUp) {
    Weights w;
    w.rowLength = "1, 0, 0, 0, 0, 0, 0, 0";  // one cell can never hold up two blocks
    w.blockLength = "1, 0, 0, 0";
    UseConfig(ConfigText(w));
    Put(1, 2, {0, 1});
    Put(2, 1, {7, 1});
    // Two bars cannot come from these weights: the fallback puts one cell under column 0 for the
    // first block and one under column 7 for the second.
    EXPECT_EQ(game->RandomConfigNotDown(), (std::vector<TipBar>{{0, 1}, {7, 1}}));
}

TEST_F(RowGenerationTest, ElectricBlocksUseTheirTemplateAndDrawNoGem) {
    Weights w;
    w.blockType = "0, 1";
    w.attribute = "0, 0";  // a gem draw would fail
    UseConfig(ConfigText(w));
    game->PutInBase({{0, 2}, {3, 4}});
    ExpectConsistent();
    for (Block* block : LiveBlocks()) {
        EXPECT_EQ(block->Type, 6);
        EXPECT_FALSE(block->IsGemBlock());
    }
    EXPECT_EQ(rules().GetBlock({3, 0})->Length, 4);
    EXPECT_EQ(rules().GetBlock({3, 0})->GetNode()->Name(), "Block6_4");
}

TEST_F(RowGenerationTest, PlainBlocksGetAKindFromOneToFiveAndMayCarryGems) {
    Weights w;
    w.attribute = "0, 1";
    UseConfig(ConfigText(w));
    std::set<int> kinds;
    for (int i = 0; i < 60; ++i) {
        game->PutInBase({{0, 1}, {2, 3}});
        for (Block* block : LiveBlocks()) {
            kinds.insert(block->Type);
            EXPECT_TRUE(block->IsGemBlock());
        }
        ExpectConsistent();
        // Row 0 must be empty again before the next PutInBase, which throws on an occupied cell.
        grids->Clear();
        Step();
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(RowGenerationTest, PuttingIntoAnOccupiedRowFails) {
    UseConfig(ConfigText({}));
    Put(1, 1, {5, 0});
    // The bar covers columns 4 and 5: its first cell is free and only its second is taken.
    EXPECT_THROW(game->PutInBase({{4, 2}}), CanNotPutException);
}

TEST_F(RowGenerationTest, ShippedConfigurationDrawsValidRowsAtEveryLevel) {
    UseConfig(ShippedConfig());
    const ConfigController& config = *ConfigController::Ins();
    // A score this high lies beyond the last bound and so gives the number of levels.
    int levels = config.GetScoreDataByScore(1 << 30).level;
    int lower = 0;
    for (int level = 1; level <= levels; ++level) {
        game->Data.Score = lower;
        ASSERT_EQ(game->CurrentLevel(), level);
        for (int i = 0; i < 300; ++i) {
            auto row = game->RandonConfig();
            ExpectValidRow(row);
            // An empty row passes ExpectValidRow, so it is ruled out separately.
            ASSERT_FALSE(row.empty());
            game->PutInBase(row);
            grids->Clear();
            Step();
        }
        // Walks the score up in tens to the first one that belongs to the next level. The last
        // level has no next one, and without the check on level the loop would not end there.
        while (level < levels && config.GetScoreDataByScore(lower).level == level) {
            lower += 10;
        }
    }
}

TEST_F(RowGenerationTest, PreviewBarsSpanTheColumnsOfTheirBlocks) {
    NextTip& tip = *game->nextTip;
    tip.SetConfig({{0, 4}, {5, 2}});
    Node* preview = tip.GetNode();
    ASSERT_EQ(preview->ChildCount(), 2u);
    // A bar spans the gaps between its cells but none after the last: 4 cells give 430, 2 cells
    // give 210.
    EXPECT_EQ(preview->Child(0)->Size().x, 4 * 100 + 3 * 10);
    EXPECT_EQ(preview->Child(0)->AnchoredPosition(), (Vec2{-W / 2, 0}));
    EXPECT_EQ(preview->Child(1)->Size().x, 2 * 100 + 10);
    EXPECT_EQ(preview->Child(1)->AnchoredPosition(), (Vec2{5 * P - W / 2, 0}));
    // The left edge of each bar is the left edge of its first column.
    EXPECT_FLOAT_EQ(preview->Child(1)->WorldCorners()[0].x,
                    grids->GetNode()->WorldCorners()[0].x + 5 * P);
    tip.SetConfig({});
    // No frame is stepped in between, so the old bars must be gone as soon as SetConfig returns.
    EXPECT_EQ(preview->ChildCount(), 0u);
    EXPECT_TRUE(tip.Config().empty());
}

}  // namespace
}  // namespace tabby::test
