#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "GameFlowFixture.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "ui/round/FirstTips.h"
#include "ui/views/EndBoard.h"

namespace tabby::test {
namespace {

// Escape closes the frontmost open dialog, widget or screen of the game, and
// asks to leave only when nothing is open.
class BackKeyTest : public GameFlowTest {
protected:
    void StartRound() {
        // A player who has seen the first-time tips, which the key would close first.
        for (auto tip : {FirstTips::Tip::Tools, FirstTips::Tip::Danger, FirstTips::Tip::Electric,
                         FirstTips::Tip::Gem}) {
            PreferenceStore::Default().SetString(FirstTips::KeyOf(tip), FirstTips::KeyOf(tip));
        }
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
    for (const char* popup :
         {"Pause", "Setting", "Comment", "Lock", "GemStore", "Tutorial", "Confirm"}) {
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

    // Home, confirmed with Enter: on the home board the key asks again.
    Tap("GameArea/GameBoard/Pause");
    runner.RunFor(Popup::ANIMATION_SECONDS);
    Tap("Popups/PauseDialog/Home");
    runner.RunFor(Popup::ANIMATION_SECONDS);
    Press(Input::ENTER_KEY);
    ASSERT_EQ(Screen(), GameController::MAIN);
    runner.RunFor(Popup::ANIMATION_SECONDS);
    Press(Input::BACK_KEY);
    EXPECT_EQ(QuitRequests(), 2u);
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

TEST(FirstTipsKeys, EachTipHasItsOwnKey) {
    std::set<std::string> keys;
    for (auto tip : {FirstTips::Tip::Tools, FirstTips::Tip::Danger, FirstTips::Tip::Electric,
                     FirstTips::Tip::Gem}) {
        keys.insert(FirstTips::KeyOf(tip));
    }
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys.count(""), 0u);
}

// The first ordinary round introduces the tools once; a tap or the back key
// takes a tip away, and the danger row gets its own the first time it comes.
TEST_F(GameFlowTest, FirstTimeTipsShowOnceEachAndGoWithATapOrTheBackKey) {
    Node* banner = Find("GameArea/GameBoard/FirstTip");
    ASSERT_NE(banner, nullptr);
    // Random rows may bring electric and gem cats: those tips are taken as seen.
    for (auto tip : {FirstTips::Tip::Electric, FirstTips::Tip::Gem}) {
        PreferenceStore::Default().SetString(FirstTips::KeyOf(tip), FirstTips::KeyOf(tip));
    }
    Tap("GameArea/MainBoard/Play");
    ASSERT_TRUE(WaitForMoves());
    runner.Step();
    ASSERT_TRUE(banner->ActiveSelf());
    auto* text = banner->Find("Text")->GetComponentInChildren<Text>();
    EXPECT_EQ(text->Content(), LocalizedUtil::ToLocalized("first_tip_tools"));
    // It lets the pointer through to the board, and the next touch takes it away.
    Vec2 middle = Camera::Main().WorldToScreenPoint(banner->Position());
    Node* under = EventSystem::Raycast(middle);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == game->grids->GetNode() || under->IsChildOf(game->grids->GetNode()))
        << under->Name();
    EventSystem::PointerDown(middle);
    runner.Step();
    EventSystem::PointerUp(middle);
    runner.Step();
    EXPECT_FALSE(banner->ActiveSelf());

    // A new round does not show it again.
    controller->RestartGame();
    ASSERT_TRUE(WaitForMoves());
    runner.Step();
    EXPECT_FALSE(banner->ActiveSelf());

    // A board with a cat high up: the danger tip, which Escape closes. The
    // tool offer of a high board, which would come first, was made today.
    profile->lastShowLockTime.SetValue(TimeUtil::Timestamp());
    Grids& grids = *game->grids;
    grids.Clear();
    for (int y = 0; y <= FirstTips::DANGER_ABOVE_ROW; ++y) {
        grids.blockController->PutBlcoks(grids.GetBlockPrefab(1 + y % 5, 1), {0, y});
    }
    grids.blockController->PutBlcoks(grids.GetBlockPrefab(2, 1), {5, 0});
    game->nextTip->SetConfig({{0, 1}});
    Vec2 from = ScreenOf({5, 0});
    Vec2 to = ScreenOf({6, 0});
    EventSystem::PointerDown(from);
    runner.Step();
    EventSystem::PointerMove(to);
    runner.Step();
    EventSystem::PointerUp(to);
    runner.Step();
    ASSERT_TRUE(WaitForMoves());
    runner.Step();
    ASSERT_TRUE(banner->ActiveSelf());
    EXPECT_EQ(text->Content(), LocalizedUtil::ToLocalized("first_tip_danger"));
    Press(Input::BACK_KEY);
    EXPECT_FALSE(banner->ActiveSelf());
    EXPECT_EQ(QuitRequests(), 0u);
}

}  // namespace
}  // namespace tabby::test
