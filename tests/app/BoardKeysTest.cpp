/*
 * Plays the board by simulated key presses and checks the focus, the held block and the game's
 * state. Each test steps the session until BoardKeys takes keys, then presses Down to bring up the
 * focus the later keys act on. Two tests share a fixture on the "Game" scene; the tutorial's test
 * builds its own session.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/Block.h"
#include "core/BoardKeys.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsConvertor.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "ui/scenes/RoundScene.h"
#include "ui/widgets/FocusRing.h"

namespace tabby::test {
namespace {

class BoardKeysTest : public ::testing::Test {
protected:
    // The comma expression registers the round scene before the session is constructed with that
    // scene's name.
    BoardKeysTest()
        : session((RegisterRoundScene(), "Game"), 2, 1080, 1920, 1.0f / 60.0f),
          game(session.GetGame()),
          keys(*game.GetNode()->GetComponent<BoardKeys>()) {}

    // A frame runs after the press and another after the release, so the game meets them in
    // separate frames.
    void Tap(int key) {
        Input::KeyDown(key);
        session.Step();
        Input::KeyUp(key);
        session.Step();
    }

    std::vector<std::string> Rows() const { return game.grids->gridStateContainer.Rows(); }

    // Must stay declared before the two references: members are initialised in this order, and
    // both are taken from the session.
    GameSession session;
    Game& game;
    BoardKeys& keys;
};

TEST_F(BoardKeysTest, APickedUpBlockSlidesWithinItsFreeRangeAndEscapePutsItBack) {
    ASSERT_TRUE(session.StepUntil([&] { return keys.TakesKeys(); }, 1000));
    EXPECT_FALSE(keys.Focus()) << "the focus shows before any key";
    Tap(Input::DOWN_KEY);
    ASSERT_TRUE(keys.Focus());
    const FocusRing* ring = game.grids->GetNode()->Find("FocusRing")->GetComponent<FocusRing>();
    const Block* block = game.grids->gridStateContainer.GetState(*keys.Focus()).OwnBlock.Get();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ring->Target(), block->GetNode());

    std::vector<std::string> before = Rows();
    Vec2 place = block->GetNode()->AnchoredPosition();
    Tap(Input::ENTER_KEY);
    ASSERT_TRUE(keys.Holding());
    EXPECT_EQ(game.GetGameState(), GameState::Drag);
    // Far more slides than the board is wide: the block stops at the edge or
    // at a neighbour, as the finger's would.
    for (int i = 0; i < 10; ++i) {
        Tap(Input::RIGHT_KEY);
    }
    EXPECT_EQ(game.GetGameState(), GameState::Drag);
    // While a block is held only its node moves; the grid keeps the old rows until the release.
    EXPECT_EQ(Rows(), before) << "the table changed before the release";
    Coord head = *keys.Focus();
    // Counts the free cells right of the block. With the head at column 1 and a length of 2,
    // columns 3 and 4 free and 5 in use, room is 2 and the block should stand with its head at
    // column 3. The width is tested first, so no cell beyond the edge is read.
    int room = 0;
    while (
        head.x + block->Length + room < GridStateContainer::WIDTH &&
        !game.grids->gridStateContainer.GetState({head.x + block->Length + room, head.y}).IsUse) {
        ++room;
    }
    EXPECT_EQ(
        block->GetNode()->AnchoredPosition().x,
        game.grids->convertor->GetLocalPositionByCoord({head.x + room, head.y}, block->Length).x);
    Tap(Input::BACK_KEY);
    EXPECT_FALSE(keys.Holding());
    EXPECT_TRUE(Input::BackKeyTaken()) << "the back key also went on to close or quit";
    EXPECT_EQ(game.GetGameState(), GameState::Wait) << "putting the block back made a turn";
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(block->GetNode()->AnchoredPosition(), place);
}

TEST_F(BoardKeysTest, LeftAndRightGoToTheNextBlockAlongTheRow) {
    ASSERT_TRUE(session.StepUntil([&] { return keys.TakesKeys(); }, 1000));
    Tap(Input::DOWN_KEY);
    ASSERT_TRUE(keys.Focus());
    const GridStateContainer& board = game.grids->gridStateContainer;
    // The heads of the focused row, left to right.
    std::vector<int> heads;
    int y = keys.Focus()->y;
    for (int x = 0; x < GridStateContainer::WIDTH; ++x) {
        // Counting only heads lists each block once, however long it is.
        if (board.GetState({x, y}).BlockPart == 1) {
            heads.push_back(x);
        }
    }
    ASSERT_GE(heads.size(), 2u) << "the row has one block";
    // One press per head is at least one more than needed, wherever the focus began: with three
    // heads, two presses reach the first from the last, and the third shows that the focus stays
    // there.
    for (size_t i = 0; i < heads.size(); ++i) {
        Tap(Input::LEFT_KEY);
    }
    EXPECT_EQ(keys.Focus()->x, heads.front());
    for (int x : heads) {
        EXPECT_EQ(*keys.Focus(), (Coord{x, y}));
        // The last pass presses Right on the row's last block, which the check after the loop
        // expects to change nothing.
        Tap(Input::RIGHT_KEY);
    }
    EXPECT_EQ(*keys.Focus(), (Coord{heads.back(), y})) << "the focus left the row's last block";
}

// The tutorial's move from the keys: the cat at (4, 1), two cells left.
TEST(BoardKeysTutorialTest, TheTutorialsMoveIsMadeFromTheKeys) {
    RegisterRoundScene();
    GameSession session("Tutorial", 3, 1080, 1920, 1.0f / 60.0f);
    Game& game = session.GetGame();
    auto& keys = *game.GetNode()->GetComponent<BoardKeys>();
    ASSERT_TRUE(session.StepUntil([&] { return keys.TakesKeys(); }, 2000))
        << "something lies over the tutorial's board";
    auto tap = [&](int key) {
        Input::KeyDown(key);
        session.Step();
        Input::KeyUp(key);
        session.Step();
    };
    tap(Input::DOWN_KEY);
    // The row is settled before the column, as Left and Right keep to the row. Ten tries bound
    // each search, so a focus that gets stuck fails the assertion below instead of looping
    // forever.
    for (int i = 0; i < 10 && keys.Focus() && keys.Focus()->y != 1; ++i) {
        tap(keys.Focus()->y < 1 ? Input::UP_KEY : Input::DOWN_KEY);
    }
    for (int i = 0; i < 10 && keys.Focus() && keys.Focus()->x != 4; ++i) {
        tap(keys.Focus()->x < 4 ? Input::RIGHT_KEY : Input::LEFT_KEY);
    }
    ASSERT_EQ(keys.Focus(), (Coord{4, 1}));
    // Enter picks the cat up, two Lefts take it from column 4 to column 2, and the second Enter
    // releases it, which should advance the tutorial.
    for (int key : {Input::ENTER_KEY, Input::LEFT_KEY, Input::LEFT_KEY, Input::ENTER_KEY}) {
        tap(key);
    }
    EXPECT_EQ(game.GetTutorialStep(), TutorialStep::Step2);
}

}  // namespace
}  // namespace tabby::test
