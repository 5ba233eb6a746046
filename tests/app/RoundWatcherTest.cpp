/*
 * Checks when the watcher reports a round as ended and what it reports, on a real game session.
 * Each test builds a board that dies on the next move, makes that move through pointer events and
 * looks for the result. Whether the death ends the round depends on the relives already used:
 * after two no offer comes, while with none the round stays open until the offer is declined. All
 * steps go through Run, so the watcher observes the game after every frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RoundWatcher.h"
#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "core/NextTip.h"
#include "data/PublicDataController.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Popup.h"
#include "ui/round/GameController.h"
#include "ui/scenes/RoundScene.h"

namespace tabby::test {
namespace {

// The scene "Game" with a board one rise from death: a column of cats up to
// row 8 that the next row holds up, and a cat to move.
class RoundWatcherTest : public ::testing::Test {
protected:
    RoundWatcherTest() : session(Session()), game(session.GetGame()), watcher(game) {}

    static GameSession Session() {
        RegisterRoundScene();
        return GameSession("Game", 1, 1080, 1920, 1.0f / 60.0f);
    }

    // Steps `frames` frames, or until a round ends; gives the round that ended.
    std::optional<RoundWatcher::Result> Run(int frames) {
        // A result ends the loop at once, so the frames left over are not stepped.
        for (int i = 0; i < frames; ++i) {
            session.Step();
            if (auto result = watcher.Observe(session.Time())) {
                return result;
            }
        }
        return std::nullopt;
    }

    // Makes the death certain and leaves its last step to the caller. `relives` sets how many
    // relives count as used, which decides whether the dying round gets an offer.
    void DieNextTurn(int relives) {
        // One second for the scene to reach the state in which it waits for a move; the board is
        // replaced only then.
        ASSERT_FALSE(Run(60).has_value());
        ASSERT_EQ(game.GetGameState(), GameState::Wait);
        Grids& grids = *game.grids;
        grids.Clear();
        for (int y = 0; y <= 8; ++y) {
            // Kinds run 1 to 5 and start again, so row 4 holds kind 5 and row 5 kind 1. The column
            // stands on the floor and reaches row 8.
            grids.blockController->PutBlcoks(grids.GetBlockPrefab(1 + y % 5, 1), {0, y});
        }
        grids.blockController->PutBlcoks(grids.GetBlockPrefab(2, 1), {5, 0});
        // The next row brings a cat under column 0, so the column is lifted as a whole and does
        // not sink back.
        game.nextTip->SetConfig({{0, 1}});
        game.Data.ReliveCount = relives;
        // Slides the spare cat one column to the right, the one move that brings the next row in.
        Press(ScreenOf({5, 0}), ScreenOf({6, 0}));
    }

    // The release is delivered but not stepped: the caller's next Run handles it, so a result that
    // follows reaches the caller and does not trip a check in here.
    void Press(Vec2 from, Vec2 to) {
        GameSession::Deliver({0, InputRecording::Type::Down, from});
        ASSERT_FALSE(Run(1).has_value());
        GameSession::Deliver({0, InputRecording::Type::Move, to});
        ASSERT_FALSE(Run(1).has_value());
        GameSession::Deliver({0, InputRecording::Type::Up, to});
    }

    // Goes from cell to grid-local point to world to screen, the space pointer events use.
    Vec2 ScreenOf(Coord cell) const {
        Vec2 local = game.grids->convertor->GetLocalPositionByCoord(cell);
        return Camera::Main().WorldToScreenPoint(game.grids->GetNode()->TransformPoint(local));
    }

    // The order of declaration matters: `game` refers into `session` and `watcher` is built on
    // `game`, and members are initialized in this order.
    GameSession session;
    Game& game;
    RoundWatcher watcher;
};

TEST_F(RoundWatcherTest, RoundEndsAtADeathWithoutAReliveOffered) {
    DieNextTurn(2);
    auto result = Run(120);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(game.GetGameState(), GameState::Death);
    EXPECT_EQ(result->round, 1);
    EXPECT_EQ(result->turns, 1);
    EXPECT_EQ(result->relives, 2);
    // The slide fills no row, so the round ends without a point.
    EXPECT_EQ(result->score, 0);
    EXPECT_EQ(result->level, 1);
    // The 60 frames before the move alone make one second, and the turn and the death come on top.
    EXPECT_GT(result->seconds, 1.0);
    // The board is swept and the end board shown; the next round counts afresh.
    EXPECT_FALSE(Run(60 * 10).has_value());
    ASSERT_TRUE(game.GetNode()->Parent()->Find("EndBoard")->ActiveSelf());
    GameController::Ins()->GoTo(GameController::GAME);
    GameController::Ins()->StartGame();
    EXPECT_FALSE(Run(60 * 10).has_value());
    EXPECT_EQ(game.GetGameState(), GameState::Wait);
    // Neither the end board nor the start of the next round counts as another end.
    EXPECT_EQ(watcher.RoundsEnded(), 1);
}

TEST_F(RoundWatcherTest, OfferedReliveKeepsTheRoundUntilItIsDeclined) {
    DieNextTurn(0);
    // The board is dead, yet there is no result while the offer is open.
    ASSERT_FALSE(Run(120).has_value());
    ASSERT_EQ(game.GetGameState(), GameState::Death);
    Popup* popup = Popup::Find("Relive");
    ASSERT_TRUE(popup != nullptr && popup->IsShown());
    Node* giveUp = popup->GetNode()->Find("Close");
    ASSERT_NE(giveUp, nullptr);
    Vec2 button = Camera::Main().WorldToScreenPoint(giveUp->Position());
    // Makes sure that nothing covers the button, or the tap would land elsewhere.
    ASSERT_EQ(EventSystem::Raycast(button), giveUp);
    GameSession::Deliver({0, InputRecording::Type::Down, button});
    ASSERT_FALSE(Run(1).has_value());
    GameSession::Deliver({0, InputRecording::Type::Up, button});
    // Declining ends the round within two frames of the release.
    auto result = Run(2);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->relives, 0);
    EXPECT_EQ(result->turns, 1);
}

// Tools are counted per kind, apart from the moves; the gems are those the
// profile holds when the round ends.
TEST_F(RoundWatcherTest, ToolsUsedAndGemsOwnedAreReportedWithTheRound) {
    ASSERT_FALSE(Run(60).has_value());
    PublicDataController& profile = *PublicDataController::Ins();
    for (int use = 0; use < 2; ++use) {
        ASSERT_EQ(game.GetGameState(), GameState::Wait);
        ASSERT_TRUE(game.UseTool1());
        // Five seconds for the tool to finish; the next use and the staged board both need the
        // game to be waiting again.
        ASSERT_FALSE(Run(60 * 5).has_value());
    }
    // Set while the round still runs, as the result takes the count at its end.
    profile.gemCount.SetValue(77);
    DieNextTurn(2);
    auto result = Run(120);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->tools, (std::array<int, 3>{2, 0, 0}));
    // The two tool uses are left out; the one turn is the slide.
    EXPECT_EQ(result->turns, 1);
    EXPECT_EQ(result->gems, 77);
    // Matches the text as a whole, so the order of these two members is part of the check.
    EXPECT_NE(result->ToJsonText().find(R"("tools":[2,0,0],"gems":77)"), std::string::npos)
        << result->ToJsonText();
}

}  // namespace
}  // namespace tabby::test
