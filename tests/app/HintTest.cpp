/*
 * Checks the hint from both of its inputs, the key and the on-screen button, against the planner's
 * own move. A KeyPlayer plays the round until the planner finds a move that clears rows; the hint
 * is then asked for, and its ghost compared with the block and the target cell. Following the hint
 * must clear the number of rows the planner gave, and the hints used must appear in the statistics
 * when the round ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "KeyPlayer.h"
#include "app/GameSession.h"
#include "app/PointerRecorder.h"
#include "core/Block.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "data/Need.h"
#include "engine/ui/Image.h"
#include "ui/round/GameController.h"
#include "ui/scenes/RoundScene.h"

namespace tabby::test {
namespace {

// At 1/60 s a frame this is about 28 minutes of game time, a bound for a round that never offers a
// clearing move.
constexpr std::uint64_t MAX_FRAMES = 100000;

class HintTest : public ::testing::Test {
protected:
    // The scene is registered before the session opens it. The player's keys go straight into
    // Input, the same way as those of Tap.
    HintTest()
        : session((RegisterRoundScene(), "Game"), 6, 1080, 1920, 1.0f / 60.0f),
          game(session.GetGame()),
          player(game, [](int key, bool down) { down ? Input::KeyDown(key) : Input::KeyUp(key); }) {
        ghost = game.grids->GetNode()->Find("HintGhost");
    }

    BoardKeys& Keys() { return *game.GetNode()->GetComponent<BoardKeys>(); }

    // Plays from the keys until the round waits for a move that clears rows.
    Planner::Move PlayToAClearingMove() {
        while (session.Frames() < MAX_FRAMES) {
            // Looks only between the player's moves: no key is still down, the board has the keys
            // and no block is held. Returning before Act then leaves the board untouched and no
            // key pressed for the test to inherit.
            if (!Input::AnyKeyOrTouch() && Keys().TakesKeys() && !Keys().Holding()) {
                std::optional<Planner::Move> move = Planner::Best(game.grids->gridStateContainer);
                if (move && move->rowsCleared > 0) {
                    return *move;
                }
            }
            player.Act();
            session.Step();
        }
        // Records the failure but does not stop the test, so a default move is returned to the
        // caller.
        ADD_FAILURE() << "no clearing move in " << MAX_FRAMES << " frames";
        return {};
    }

    void Tap(int key) {
        Input::KeyDown(key);
        session.Step();
        Input::KeyUp(key);
        session.Step();
    }

    Vec2 ScreenOf(Coord cell) const {
        Vec2 local = game.grids->convertor->GetLocalPositionByCoord(cell);
        return Camera::Main().WorldToScreenPoint(game.grids->GetNode()->TransformPoint(local));
    }

    static Vec2 ScreenOf(const Node& node) {
        return Camera::Main().WorldToScreenPoint(node.Position());
    }

    // A finger's slide of the block from one cell to another.
    void Slide(Coord from, Coord to) {
        // Each of the four events gets a frame of its own, with one stop halfway between the
        // cells.
        for (auto [type, point] :
             {std::pair{InputRecording::Type::Down, ScreenOf(from)},
              std::pair{InputRecording::Type::Move, Vec2::Lerp(ScreenOf(from), ScreenOf(to), 0.5f)},
              std::pair{InputRecording::Type::Move, ScreenOf(to)},
              std::pair{InputRecording::Type::Up, ScreenOf(to)}}) {
            GameSession::Deliver({0, type, point});
            session.Step();
        }
    }

    // The order matters: game refers into session, and player is built from game.
    GameSession session;
    Game& game;
    KeyPlayer player;
    Node* ghost = nullptr;
};

TEST_F(HintTest, TheHintShowsThePlannersMoveAndFollowedClearsTheRowsItPromised) {
    ASSERT_NE(ghost, nullptr);
    Planner::Move move = PlayToAClearingMove();
    Block* block = game.grids->blockController->GetBlock(move.from);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(ghost->ActiveSelf());

    // Filled only while the recorder in the braces lives, so the slide further down is not part of
    // it.
    InputRecording recording;
    {
        // The key taps the button as a finger would, so recordings hold it.
        PointerRecorder recorder(recording);
        Tap(Input::HINT_KEY);
    }
    ASSERT_TRUE(ghost->ActiveInHierarchy());
    ASSERT_EQ(recording.events.size(), 2u);
    // The recorded point must hit the button itself, or a replay of the recording would not ask
    // for the hint.
    EXPECT_EQ(EventSystem::Raycast(recording.events[0].point), game.GetNode()->Find("Hint"));
    EXPECT_EQ(recording.events[0].type, InputRecording::Type::Down);
    EXPECT_EQ(recording.events[1].type, InputRecording::Type::Up);
    EXPECT_EQ(ghost->GetComponent<Image>()->Sprite(),
              block->GetNode()->GetComponent<Image>()->Sprite());
    // The position depends on the block's length as well as its cell, so the length has to be
    // passed for the ghost to cover the target.
    EXPECT_EQ(ghost->AnchoredPosition(),
              game.grids->convertor->GetLocalPositionByCoord(move.to, block->Length));
    EXPECT_EQ(ghost->Size(), block->GetNode()->Size());
    // The ghost lets the finger through to the board.
    EXPECT_FALSE(ghost->GetComponent<Image>()->RaycastTarget());
    // A second press while it shows is the same hint.
    Tap(Input::HINT_KEY);
    EXPECT_EQ(game.Hints(), 1);

    int rows = 0;
    // One move can set off several clearing passes; their rows are added up and compared with the
    // planner's total.
    auto counting = game.passCleared.Add([&rows](const ClearPass& pass) { rows += pass.rows; });
    Slide(move.from, move.to);
    EXPECT_FALSE(ghost->ActiveSelf()) << "the hint stays after the move";
    ASSERT_TRUE(session.StepUntil([&] { return game.GetGameState() == GameState::Wait; }, 2000));
    // The listener holds a reference to the local rows, while the game outlives this test body.
    game.passCleared.Remove(counting);
    EXPECT_EQ(rows, move.rowsCleared);
}

TEST_F(HintTest, TheHintButtonCountsAndTheRoundsEndStatisticsCarryTheHints) {
    PlayToAClearingMove();
    Node* button = game.GetNode()->Find("Hint");
    ASSERT_NE(button, nullptr);
    // A precondition for the taps below: if something covered the button, they would go there
    // instead.
    ASSERT_EQ(EventSystem::Raycast(ScreenOf(*button)), button) << "something lies over the button";
    GameSession::Deliver({0, InputRecording::Type::Down, ScreenOf(*button)});
    session.Step();
    GameSession::Deliver({0, InputRecording::Type::Up, ScreenOf(*button)});
    session.Step();
    EXPECT_TRUE(ghost->ActiveInHierarchy());
    EXPECT_EQ(game.Hints(), 1);

    std::vector<std::pair<std::string, std::vector<StatParam>>> stats;
    auto& controller = Need<GameController>("The test");
    // Replaces the trigger so that the statistics are collected here, in the order they are sent.
    controller.statTrigger = [&stats](const std::string& id, const std::vector<StatParam>& params) {
        stats.emplace_back(id, params);
    };
    // Ends the round directly, with no need to play on to a death.
    controller.OverGame();
    ASSERT_FALSE(stats.empty());
    EXPECT_EQ(stats.back().first, "结束一局");
    const std::vector<StatParam>& params = stats.back().second;
    ASSERT_EQ(params.size(), 2u);
    // The hints come second in the list; the value 1 is the single tap above.
    EXPECT_EQ(params[1], (StatParam{"hints", 1LL}));
}

TEST_F(HintTest, NoHintOutsideAWaitingRound) {
    // The round's opening: the first rows are still coming.
    ASSERT_NE(game.GetGameState(), GameState::Wait);
    Tap(Input::HINT_KEY);
    // Tap steps two frames. Checking the state again after it proves that both the press and the
    // release fell within the opening.
    ASSERT_NE(game.GetGameState(), GameState::Wait) << "the opening took less than two frames";
    EXPECT_FALSE(ghost->ActiveSelf());
    EXPECT_EQ(game.Hints(), 0);
}

}  // namespace
}  // namespace tabby::test
