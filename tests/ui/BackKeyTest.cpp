#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFlowFixture.h"
#include "engine/ui/Popup.h"
#include "ui/views/EndBoard.h"

namespace tabby::test {
namespace {

// Escape closes the frontmost open dialog, widget or screen of the game, and
// asks to leave only when nothing is open.
class BackKeyTest : public GameFlowTest {
protected:
    void StartRound() {
        Tap("GameArea/MainBoard/Play");
        ASSERT_TRUE(WaitForMoves());
    }

    bool Shown(const char* popup) { return Popup::Find(popup)->IsShown(); }
};

TEST_F(BackKeyTest, WithNothingOpenEscapeAsksToLeave) {
    Press(Input::BACK_KEY);
    EXPECT_EQ(QuitRequests(), 1u);
    StartRound();
    Press(Input::BACK_KEY);
    EXPECT_EQ(QuitRequests(), 2u);
}

TEST_F(BackKeyTest, EscapeClosesEachPopupWithoutAskingToLeave) {
    StartRound();
    for (const char* popup : {"Pause", "Setting", "Comment", "Lock", "GemStore", "Tutorial",
                              "Confirm"}) {
        SCOPED_TRACE(popup);
        Popup::Show(popup);
        runner.RunFor(Popup::ANIMATION_SECONDS);
        Press(Input::BACK_KEY);
        runner.RunFor(Popup::ANIMATION_SECONDS);
        EXPECT_FALSE(Shown(popup));
        EXPECT_EQ(QuitRequests(), 0u);
        EXPECT_EQ(Screen(), GameController::GAME);
    }
}

TEST_F(BackKeyTest, OnePressClosesOnlyTheDialogOnTop) {
    StartRound();
    Tap("GameArea/GameBoard/Pause");
    runner.RunFor(Popup::ANIMATION_SECONDS);
    Tap("Popups/PauseDialog/Restart");
    runner.RunFor(Popup::ANIMATION_SECONDS);
    ASSERT_TRUE(Shown("Confirm"));
    Press(Input::BACK_KEY);
    runner.RunFor(Popup::ANIMATION_SECONDS);
    EXPECT_FALSE(Shown("Confirm"));
    EXPECT_TRUE(Shown("Pause"));
    Press(Input::BACK_KEY);
    runner.RunFor(Popup::ANIMATION_SECONDS);
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_EQ(QuitRequests(), 0u);
    // Nothing open now: the next press asks.
    Press(Input::BACK_KEY);
    EXPECT_EQ(QuitRequests(), 1u);
}

TEST_F(BackKeyTest, EscapeContinuesFromTheLevelUpWidget) {
    StartRound();
    game->widgetPause->SetActive(true);
    runner.Step();
    Press(Input::BACK_KEY);
    EXPECT_FALSE(game->widgetPause->ActiveSelf());
    EXPECT_EQ(QuitRequests(), 0u);
}

TEST_F(BackKeyTest, EscapeGivesUpTheReliveThenLeavesTheEndBoardForHome) {
    StartRound();
    game->Data.Score = ScoreForLevel(3);
    // Just short of the next experience level, which the round's 3 reach.
    int exp = 0;
    while (config->GetOutScoreDataByScore(exp + 3).level == 1) {
        ++exp;
    }
    profile->exp.SetValue(exp);
    DieNextTurn();
    game->Data.ReliveCount = 0;
    ASSERT_TRUE(runner.RunUntil([this] { return Shown("Relive"); }, 60 * 20));
    runner.RunFor(Popup::ANIMATION_SECONDS);
    Press(Input::BACK_KEY);
    ASSERT_TRUE(runner.RunUntil([this] { return Screen() == "End"; }, 60 * 20));
    EXPECT_EQ(profile->finishGameTimes.Value(), 1);
    // While the board counts the round up, the key waits.
    Press(Input::BACK_KEY);
    EXPECT_EQ(Screen(), "End");
    // The experience gained brings a reward dialog, which the key closes.
    ASSERT_TRUE(runner.RunUntil([this] { return Shown("Reward"); }, 600));
    runner.RunFor(Popup::ANIMATION_SECONDS);
    Press(Input::BACK_KEY);
    runner.RunFor(Popup::ANIMATION_SECONDS);
    EXPECT_FALSE(Shown("Reward"));
    EXPECT_EQ(Screen(), "End");
    const auto* end = Find("GameArea/EndBoard")->GetComponent<EndBoard>();
    ASSERT_FALSE(end->IsShowingRound());
    Press(Input::BACK_KEY);
    EXPECT_EQ(Screen(), GameController::MAIN);
    EXPECT_EQ(QuitRequests(), 0u);
}

}  // namespace
}  // namespace tabby::test
