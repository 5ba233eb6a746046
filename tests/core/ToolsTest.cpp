#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RoundFixture.h"
#include "engine/scene/Engine.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/round/GameBoard.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/views/ModTip.h"
#include "ui/widgets/CommonTip.h"

namespace tabby::test {
namespace {

// What one tool did, as the round reported it, and the phases it passed.
class ToolsTest : public RoundTest {
protected:
    ToolsTest() {
        game->toolApplied.Add([this](const ToolUse& use) { uses.push_back(use); });
        // A locked tool answers a tap with a tip.
        RegisterDialogTemplates();
        for (Node* root : Engine::Current().Roots()) {
            if (root->Name() == "Canvas") {
                root->AddChild("ModTip")->AddComponent<ModTip>();
            }
        }
    }

    // The common tip's text, emptied for the next case.
    std::string TakeTip() {
        CommonTip* tip = CommonTip::Ins();
        if (tip == nullptr) {
            return "";
        }
        std::string text = tip->Content->Content();
        tip->Content->SetContent("");
        return text;
    }

    // Runs until the round takes moves again, noting the states it went through.
    std::set<GameState> RunTool() {
        std::set<GameState> seen;
        for (int frame = 0; frame < 60 * 30; ++frame) {
            seen.insert(game->GetGameState());
            if (frame > 0 && game->GetGameState() == GameState::Wait) {
                break;
            }
            Step();
        }
        EXPECT_EQ(game->GetGameState(), GameState::Wait);
        return seen;
    }

    // Cells the blocks of these kinds cover, as '#' in rows `top` down to 0.
    std::vector<std::string> Cells(const std::vector<ToolUse::Piece>& pieces, int top) const {
        std::vector<std::string> rows(static_cast<size_t>(top + 1), std::string(8, '.'));
        for (const ToolUse::Piece& piece : pieces) {
            for (int k = 0; k < piece.length; ++k) {
                rows[static_cast<size_t>(top - piece.head.y)]
                    [static_cast<size_t>(piece.head.x + k)] = '#';
            }
        }
        return rows;
    }

    // The tool suggestion's dialog, on the round's canvas.
    void AddLockPopup() {
        for (Node* root : Engine::Current().Roots()) {
            if (root->Name() == "Canvas") {
                BuildLockPopup(root);
            }
        }
    }

    std::vector<ToolUse> uses;
    std::vector<ToolType> suggested;
};

TEST_F(ToolsTest, LightningOnALoneBlockTakesThatBlockOnlyAndPaysItsGem) {
    StartEmptyRound();
    Block* lone = Put(3, 2, {4, 0});
    lone->SetIsGemBlock(true);
    game->nextTip->SetConfig({{0, 1}});
    int gems = profile->gemCount.Value();
    ASSERT_TRUE(game->UseTool1());
    std::set<GameState> seen = RunTool();
    EXPECT_TRUE(seen.count(GameState::Tool1));
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].tool, ToolType::Tool1);
    EXPECT_EQ(uses[0].removed, (std::vector<ToolUse::Piece>{{3, 2, {4, 0}, true}}));
    EXPECT_EQ(profile->gemCount.Value(), gems + 2);
    EXPECT_TRUE(audio().WasPlayed("Audio/tool1"));
    EXPECT_FALSE(game->InTool());
    // The empty board refilled with rows that let nothing fall, not with the preview.
    EXPECT_EQ(Count(3), 0);
}

TEST_F(ToolsTest, LightningTakesTheStruckBlockAndEveryBlockTouchingIt) {
    StartEmptyRound();
    // Every block touches the middle one; the corners touch only it.
    Put(1, 2, {3, 1});
    Put(2, 1, {2, 1});
    Put(4, 1, {5, 1});
    Put(5, 2, {3, 0});
    Put(1, 1, {4, 2});
    game->nextTip->SetConfig({{0, 1}});
    ASSERT_TRUE(game->UseTool1());
    RunTool();
    ASSERT_EQ(uses.size(), 1u);
    const std::vector<ToolUse::Piece>& removed = uses[0].removed;
    ASSERT_FALSE(removed.empty());
    // The last one taken is the struck block; the others are its neighbours.
    const ToolUse::Piece& struck = removed.back();
    bool middle = struck.head == Coord{3, 1};
    EXPECT_EQ(removed.size(), middle ? 5u : 2u);
    if (!middle) {
        EXPECT_EQ(removed[0].head, (Coord{3, 1}));
    }
}

TEST_F(ToolsTest, FoodWithNoPlainBlockTakesNothingAndRaisesNoRow) {
    StartEmptyRound();
    Put(ELECTRIC, 2, {0, 0});
    Put(ELECTRIC, 1, {0, 1});
    game->nextTip->SetConfig({{5, 1}});
    game->CheckFood();
    ASSERT_EQ(game->Data.MaxBlockType, -1);
    ASSERT_TRUE(game->UseTool2());
    std::set<GameState> seen = RunTool();
    EXPECT_TRUE(seen.count(GameState::Tool2));
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_TRUE(uses[0].removed.empty());
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"6.......", "66......"}));
    EXPECT_TRUE(audio().WasPlayed("Audio/tool2"));
}

TEST_F(ToolsTest, FoodTakesTheKindWithMoreCellsWhenBlocksTie) {
    StartEmptyRound();
    // Kind 2: three blocks, 6 cells; kind 4: three blocks, 7 cells.
    Put(2, 2, {0, 0});
    Put(4, 3, {2, 0});
    Put(2, 2, {5, 0});
    Put(4, 2, {0, 1});
    Put(2, 2, {2, 1});
    Block* gem = Put(4, 2, {4, 1});
    gem->SetIsGemBlock(true);
    Put(ELECTRIC, 1, {7, 1});
    game->nextTip->SetConfig({{7, 1}});
    game->CheckFood();
    ASSERT_EQ(game->Data.MaxBlockType, 4);
    int gems = profile->gemCount.Value();
    ASSERT_TRUE(game->UseTool2());
    RunTool();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].removed.size(), 3u);
    EXPECT_EQ(Count(4), 0);
    EXPECT_EQ(Count(2), 3);
    EXPECT_EQ(profile->gemCount.Value(), gems + 2);
    // No row owed to the tool: the board fell into what was left, and only a
    // board down to one row takes the preview.
    EXPECT_EQ(Rows(1), (std::vector<std::string>{".......6", "2222.226"}));
}

TEST_F(ToolsTest, BellSplitsThePlainBlocksOfThreeAndFourCellsOnly) {
    StartEmptyRound();
    Put(1, 4, {0, 0});
    Put(2, 3, {4, 0});
    Put(3, 2, {0, 1});
    Put(ELECTRIC, 4, {2, 1});
    game->nextTip->SetConfig({{7, 1}});
    ASSERT_TRUE(game->UseTool3());
    EXPECT_EQ(game->GetGameState(), GameState::Tool3);
    RunTool();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].removed,
              (std::vector<ToolUse::Piece>{{1, 4, {0, 0}, false}, {2, 3, {4, 0}, false}}));
    // The pieces are 1 or 2 long, of the split block's kind, and cover its cells.
    for (const ToolUse::Piece& piece : uses[0].added) {
        EXPECT_TRUE(piece.length == 1 || piece.length == 2);
        EXPECT_EQ(piece.kind, piece.head.x < 4 ? 1 : 2);
    }
    EXPECT_EQ(Cells(uses[0].added, 0), (std::vector<std::string>{"#######."}));
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"336666..", "1111222."}));
    EXPECT_GE(Count(1), 2);
    EXPECT_TRUE(audio().WasPlayed("Audio/tool3"));
}

TEST_F(ToolsTest, BellWithOnlyTwoCellBlocksSplitsThemInHalves) {
    StartEmptyRound();
    Put(3, 2, {0, 0});
    Put(1, 1, {3, 0});
    Put(5, 2, {0, 1});
    game->nextTip->SetConfig({{7, 1}});
    ASSERT_TRUE(game->UseTool3());
    RunTool();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].removed.size(), 2u);
    EXPECT_EQ(uses[0].added.size(), 4u);
    for (const ToolUse::Piece& piece : uses[0].added) {
        EXPECT_EQ(piece.length, 1);
    }
}

TEST_F(ToolsTest, BellIsRefusedWithoutAPlainBlockOfTwoCells) {
    StartEmptyRound();
    Put(1, 1, {0, 0});
    Put(ELECTRIC, 4, {2, 0});
    Put(2, 1, {0, 1});
    EXPECT_FALSE(game->UseTool3());
    EXPECT_EQ(game->GetGameState(), GameState::Wait);
    EXPECT_FALSE(game->InTool());
    EXPECT_FALSE(audio().WasPlayed("Audio/tool3"));
}

TEST_F(ToolsTest, SplitGemBlockLeavesAGemOnEveryPieceAndPaysNothing) {
    StartEmptyRound();
    Put(2, 4, {2, 0})->SetIsGemBlock(true);
    Put(1, 1, {0, 0});
    Put(3, 1, {0, 1});
    game->nextTip->SetConfig({{7, 1}});
    int gems = profile->gemCount.Value();
    ASSERT_TRUE(game->UseTool3());
    RunTool();
    ASSERT_EQ(uses.size(), 1u);
    ASSERT_GE(uses[0].added.size(), 2u);
    ASSERT_LE(uses[0].added.size(), 4u);
    for (const ToolUse::Piece& piece : uses[0].added) {
        EXPECT_TRUE(piece.gem);
        Block* block = rules().GetBlock(piece.head);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->IsGemBlock());
        EXPECT_NE(block->GemFX(), nullptr);
    }
    EXPECT_EQ(Cells(uses[0].added, 0), (std::vector<std::string>{"..####.."}));
    EXPECT_EQ(profile->gemCount.Value(), gems);
}

TEST_F(ToolsTest, ToolsStartOnlyWhileTheRoundWaitsAndLightningOnlyOnABlock) {
    StartEmptyRound();
    Put(1, 2, {0, 0});
    Put(2, 2, {0, 1});
    game->SetGameState(GameState::Drop);
    EXPECT_FALSE(game->UseTool1());
    EXPECT_FALSE(game->UseTool2());
    EXPECT_FALSE(game->UseTool3());
    EXPECT_FALSE(game->InTool());
    // Lightning needs a block to strike.
    game->SetGameState(GameState::Wait);
    grids->Clear();
    EXPECT_FALSE(game->UseTool1());
    EXPECT_FALSE(game->InTool());
    EXPECT_TRUE(uses.empty());
}

// The in-round board's tool buttons apply the tool through the round and
// spend one only when the round took it.
TEST_F(ToolsTest, AToolButtonSpendsAToolOnlyWhenTheRoundTookIt) {
    struct Case {
        const char* name;
        ToolType tool;
        int owned;
        int exp;  // experience level 1 below 10, 2 from 10
        bool emptyBoard;
        bool used;
        int unlocksAt = 0;  // a locked tool's tip names the level that opens it
    };
    const std::vector<Case> cases = {
        {"lightning", ToolType::Tool1, 1, 0, false, true},
        {"none owned", ToolType::Tool1, 0, 0, false, false},
        {"lightning without a block", ToolType::Tool1, 2, 0, true, false},
        {"food locked", ToolType::Tool2, 2, 0, false, false, 2},
        {"food", ToolType::Tool2, 2, 10, false, true},
        {"bell", ToolType::Tool3, 1, 10, false, false, 3},  // locked: this table ends at level 2
    };
    auto* board = game->GetNode()->GetComponent<GameBoard>();
    ASSERT_NE(board, nullptr);
    ESData<int>* counts[] = {&profile->tool1Count, &profile->tool2Count, &profile->tool3Count};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEmptyRound();
        if (!c.emptyBoard) {
            Put(1, 2, {0, 0});
            Put(2, 3, {0, 1});
        }
        game->nextTip->SetConfig({{7, 1}});
        ESData<int>& count = *counts[static_cast<int>(c.tool)];
        count.SetValue(c.owned);
        profile->exp.SetValue(c.exp);
        uses.clear();
        EXPECT_EQ(board->OnToolClick(c.tool), c.used);
        EXPECT_EQ(count.Value(), c.owned - (c.used ? 1 : 0));
        EXPECT_EQ(TakeTip(), c.unlocksAt == 0
                                 ? std::string()
                                 : LocalizedUtil::ToLocalized("tool_unlocks_at", c.unlocksAt));
        RunTool();
        EXPECT_EQ(uses.size(), c.used ? 1u : 0u);
    }
}

TEST_F(ToolsTest, ToolSuggestionShowsOnceADayWhenTheBoardIsHighAndADialogCanShow) {
    game->setLockTool = [&](ToolType tool) { suggested.push_back(tool); };
    StartEmptyRound();
    for (int y = 0; y <= 6; ++y) {
        Put(1, 1, {0, y});
    }
    profile->exp.SetValue(0);
    profile->tool1Count.SetValue(0);
    profile->lastShowLockTime.SetValue(0);
    game->CheckLock();
    EXPECT_TRUE(suggested.empty());  // TopPos() is 6
    Put(1, 1, {0, 7});
    // No dialog to show it in: the day's suggestion is kept for later.
    game->CheckLock();
    EXPECT_TRUE(suggested.empty());
    EXPECT_EQ(profile->lastShowLockTime.Value(), 0);

    AddLockPopup();
    game->CheckLock();
    game->CheckLock();
    // Experience level 1 and no tools owned: always Tool1.
    EXPECT_EQ(suggested, (std::vector<ToolType>{ToolType::Tool1}));
    EXPECT_TRUE(Popup::Find("Lock")->IsShown());
    std::int64_t stamped = profile->lastShowLockTime.Value();
    EXPECT_GT(stamped, 0);

    // A day later it comes again.
    profile->lastShowLockTime.SetValue(stamped - 86400);
    game->CheckLock();
    EXPECT_EQ(suggested.size(), 2u);
}

TEST_F(ToolsTest, TheToolSuggestionComesAgainFromUtcMidnight) {
    // 2026-12-23 00:00:00 UTC, and the next UTC midnight.
    constexpr std::int64_t MIDNIGHT = 1797984000;
    constexpr std::int64_t NEXT_MIDNIGHT = MIDNIGHT + 86400;
    game->setLockTool = [&](ToolType tool) { suggested.push_back(tool); };
    StartEmptyRound();
    for (int y = 0; y <= 7; ++y) {
        Put(1, 1, {0, y});
    }
    AddLockPopup();
    struct Case {
        std::int64_t now;
        bool shown;
    };
    const Case cases[] = {
        {MIDNIGHT - 1, true},       {MIDNIGHT, true},      {MIDNIGHT + 12 * 3600, false},
        {NEXT_MIDNIGHT - 1, false}, {NEXT_MIDNIGHT, true}, {NEXT_MIDNIGHT + 1, false},
    };
    std::int64_t stamped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(TimeUtil::FormatTime(c.now));
        TimeUtil::SetNowForTest(c.now);
        size_t before = suggested.size();
        game->CheckLock();
        EXPECT_EQ(suggested.size(), before + (c.shown ? 1 : 0));
        stamped = c.shown ? c.now : stamped;
        EXPECT_EQ(profile->lastShowLockTime.Value(), stamped);
    }
}

}  // namespace
}  // namespace tabby::test
