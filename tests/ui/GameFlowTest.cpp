/*
 * Plays the whole game without a display and checks what rounds, tools, dialogs and starts leave
 * in the profile, the statistics, the recorded platform calls and the screen shown. Tests act
 * through the controller or through taps on real buttons, then run frames until the round waits
 * for a move or an animation has had its time. The recorders only grow, so a test that counts from
 * a certain point clears them there. Level limits are searched for in the configuration instead of
 * being written out, which keeps most tests independent of its tables.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "client/Client.h"
#include "data/GameError.h"
#include "data/OutLevelData.h"
#include "engine/audio/AudioSource.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioPlayer.h"
#include "ui/dialogs/PauseDialog.h"
#include "ui/round/BeginFX.h"
#include "ui/round/WidgetPause.h"
#include "ui/widgets/CommonTip.h"

namespace tabby::test {
namespace {

// The arguments of one endBoardOverAni call, copied so that they can be checked after the round
// has ended.
struct EndBoardCall {
    ScoreData oldData;
    ScoreData newData;
    int score = 0;
    int lastScore = 0;
    int bestScore = 0;
};

class OverGameTest : public GameFlowTest {
protected:
    OverGameTest() {
        // The call also serves as the signal that the end animation is over: EndRound runs until
        // the first entry arrives.
        controller->endBoardOverAni = [this](ScoreData oldData, ScoreData newData, int score,
                                             int lastScore, int bestScore) {
            endBoard.push_back({oldData, newData, score, lastScore, bestScore});
        };
    }

    // Ends a round of `score` from the in-round screen and lets the end
    // animation finish.
    void EndRound(int score) {
        controller->GoTo(GameController::GAME);
        game->Data.Score = score;
        controller->OverGame();
        ASSERT_TRUE(runner.RunUntil([this] { return !endBoard.empty(); }, 600));
    }

    // Looks one point ahead and so stops on the last point still in level 1: if level 2 began at
    // 10, the loop would end at 9.
    int LastExpOfLevelOne() const {
        int exp = 0;
        while (config->GetOutScoreDataByScore(exp + 1).level == 1) {
            ++exp;
        }
        return exp;
    }

    std::vector<EndBoardCall> endBoard;
};

TEST_F(OverGameTest, ExperienceGrowsByTheRoundsLevelFromLevelTwo) {
    struct Case {
        int level;
        int gain;
    };
    // The gain equals the in-round level, except that level 1 gives nothing instead of 1.
    for (Case c : {Case{1, 0}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(::testing::Message() << "in-round level " << c.level);
        // Each case starts again from no experience, which is why oldData is compared with the row
        // for 0. The counter of finished rounds is not reset and reaches 3 after the loop.
        profile->exp.SetValue(0);
        stats.clear();
        endBoard.clear();
        int score = ScoreForLevel(c.level);
        EndRound(score);
        EXPECT_EQ(profile->exp.Value(), c.gain);
        EXPECT_EQ(profile->lastScore.Value(), score);
        EXPECT_TRUE(profile->isFinishGame.Value());
        ASSERT_EQ(stats.size(), 1u);
        // The event name means "end a round". Its level is expected as text, but the number of
        // hints as an integer.
        EXPECT_EQ(stats[0].first, "结束一局");
        EXPECT_EQ(stats[0].second,
                  (std::vector<StatParam>{{"level", std::to_string(c.level)}, {"hints", 0LL}}));
        ASSERT_EQ(endBoard.size(), 1u);
        EXPECT_EQ(endBoard[0].score, score);
        EXPECT_EQ(endBoard[0].oldData, config->GetOutScoreDataByScore(0));
        EXPECT_EQ(endBoard[0].newData, config->GetOutScoreDataByScore(c.gain));
    }
    EXPECT_EQ(profile->finishGameTimes.Value(), 3);
    EXPECT_TRUE(audio().WasPlayed("gameOver"));
}

TEST_F(OverGameTest, TheFirstRoundEverScoredNothingShowsZeroesOnTheEndBoard) {
    EndRound(0);
    ASSERT_EQ(endBoard.size(), 1u);
    EXPECT_EQ(endBoard[0].lastScore, 0);
    EXPECT_EQ(endBoard[0].bestScore, 0);
    EXPECT_EQ(profile->exp.Value(), 0);
    EXPECT_EQ(profile->bestScore.Value(), 0);
    // A score of 0 does not beat a best of 0, so nothing goes to the leaderboard.
    EXPECT_TRUE(CallsOf("reportLeaderboard").empty());
}

TEST_F(OverGameTest, TheEndBoardGetsTheScoresAsTheyWereBeforeTheRound) {
    profile->lastScore.SetValue(70);
    profile->bestScore.SetValue(150);
    // Drops the calls made during set-up, so that the single leaderboard report counted below can
    // only come from the round.
    platform->calls.clear();
    EndRound(300);
    ASSERT_EQ(endBoard.size(), 1u);
    // By now the profile holds 300 for both scores. The end board still gets 70 and 150, so the
    // old values must be read before the new ones are stored.
    EXPECT_EQ(endBoard[0].lastScore, 70);
    EXPECT_EQ(endBoard[0].bestScore, 150);
    EXPECT_EQ(profile->bestScore.Value(), 300);
    EXPECT_EQ(profile->lastScore.Value(), 300);
    auto reported = CallsOf("reportLeaderboard");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].args, (PlatformArgs{std::string("BestScore"), std::string("300")}));
}

TEST_F(OverGameTest, AScoreEqualToTheBestLeavesTheBestAndTheLeaderboardAlone) {
    profile->bestScore.SetValue(300);
    platform->calls.clear();
    int assigned = 0;
    // Added after the best score was set above, so the count covers only what the round itself
    // does.
    profile->bestScore.OnValueChange.Add([&](int, int) { ++assigned; });
    EndRound(300);
    EXPECT_EQ(profile->bestScore.Value(), 300);
    EXPECT_EQ(assigned, 0);
    EXPECT_TRUE(CallsOf("reportLeaderboard").empty());
}

TEST_F(OverGameTest, TwoExperienceLevelsCrossedInOneRoundPayBothRewardsInOrder) {
    // From the last experience point of level 1, a round whose gain reaches level 3.
    int exp = LastExpOfLevelOne();
    // Starts at 2 because a round of level 1 gives no experience. If level 2 began at 5 and level
    // 3 at 12, exp would be 4 and the loop would stop at 8, since 4 + 8 = 12.
    int roundLevel = 2;
    while (config->GetOutScoreDataByScore(exp + roundLevel).level < 3) {
        ++roundLevel;
    }
    // The loop also stops if a gain jumps beyond level 3; this makes sure that exactly two levels
    // are crossed.
    ASSERT_EQ(config->GetOutScoreDataByScore(exp + roundLevel).level, 3);
    profile->exp.SetValue(exp);
    std::vector<ToolType> paid;
    auto follow = [&](ESData<int>& value, ToolType type) {
        // The type is captured by value because it is a parameter of follow and is gone by the
        // time the listener runs; paid lives on in the test.
        value.OnValueChange.Add([&paid, type](int, int) { paid.push_back(type); });
    };
    follow(profile->tool1Count, ToolType::Tool1);
    follow(profile->tool2Count, ToolType::Tool2);
    follow(profile->tool3Count, ToolType::Tool3);
    follow(profile->gemCount, ToolType::Gem);
    // A reward is listed under the level being left: going from 1 to 3 pays rows 1 and 2.
    const OutLevelData& first = config->outLevelDataMap.at(1);
    const OutLevelData& second = config->outLevelDataMap.at(2);
    int tools[4] = {profile->tool1Count.Value(), profile->tool2Count.Value(),
                    profile->tool3Count.Value(), profile->gemCount.Value()};
    // Uses the tool type as an index, so the order of the array must match the values of ToolType.
    // Adding row by row also gives the right sum when both rows pay the same tool.
    tools[static_cast<int>(first.toolType)] += first.count;
    tools[static_cast<int>(second.toolType)] += second.count;

    EndRound(ScoreForLevel(roundLevel));

    // One notification for each reward, in level order: merged payments or a swapped order would
    // fail here even if the totals agreed.
    EXPECT_EQ(paid, (std::vector<ToolType>{first.toolType, second.toolType}));
    EXPECT_EQ(profile->tool1Count.Value(), tools[0]);
    EXPECT_EQ(profile->tool2Count.Value(), tools[1]);
    EXPECT_EQ(profile->tool3Count.Value(), tools[2]);
    EXPECT_EQ(profile->gemCount.Value(), tools[3]);
    ASSERT_EQ(endBoard.size(), 1u);
    EXPECT_EQ(endBoard[0].oldData.level, 1);
    EXPECT_EQ(endBoard[0].newData.level, 3);
}

TEST_F(OverGameTest, ALevelRewardInGemsIsCountedAndReportedWithItsWay) {
    // Replaces the configured reward, so the test knows both kind and amount. A round of level 2
    // then adds 2 points to the last point of level 1 and earns this row.
    config->outLevelDataMap[1] = OutLevelData(25, ToolType::Gem);
    profile->exp.SetValue(LastExpOfLevelOne());
    int gems = profile->gemCount.Value();
    EndRound(ScoreForLevel(2));
    EXPECT_EQ(profile->gemCount.Value(), gems + 25);
    ASSERT_EQ(stats.size(), 2u);
    // "Gems obtained", with "level-up reward" as its way. It comes before "end a round", so
    // rewards are paid before the end of the round is reported.
    EXPECT_EQ(stats[0].first, "获取宝石");
    EXPECT_EQ(stats[0].second,
              (std::vector<StatParam>{{"way", std::string("升级奖励")}, {"count", 25LL}}));
    EXPECT_EQ(stats[1].first, "结束一局");
    EXPECT_TRUE(audio().WasPlayed("Audio/getGem"));
}

TEST_F(GameFlowTest, AnExperienceLevelWithoutARewardNamesTheMissingRow) {
    config->outLevelDataMap.erase(1);
    controller->GoTo(GameController::GAME);
    // In-round level 15 brings enough experience to leave level 1 in one go, which makes the game
    // look for the erased row.
    game->Data.Score = ScoreForLevel(15);
    try {
        controller->OverGame();
        // Reached only if OverGame returns normally; the error has to come out of the call itself,
        // not out of a later frame.
        ADD_FAILURE() << "the reward step went on without a reward";
    } catch (const GameError& e) {
        EXPECT_NE(std::string(e.what()).find("experience level 1"), std::string::npos) << e.what();
    }
}

TEST_F(GameFlowTest, EveryThirdAcknowledgedLevelUpShowsAnInterstitialWithShowInterTimesThree) {
    Client::Ins()->Config.ShowInterTimes = 3;
    auto* widget = game->widgetPause->GetComponent<WidgetPause>();
    std::vector<size_t> shownAfter;
    for (int levelUp = 1; levelUp <= 9; ++levelUp) {
        // Continuing hides the widget, so it is shown again for each level-up.
        game->widgetPause->SetActive(true);
        widget->OnContinueBtnClick();
        EXPECT_FALSE(game->widgetPause->ActiveSelf());
        shownAfter.push_back(Interstitials("endGame"));
    }
    // Running totals, not single results: the count rises at the 3rd, 6th and 9th level-up.
    EXPECT_EQ(shownAfter, (std::vector<size_t>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(profile->upgradeTimes.Value(), 9);
}

TEST_F(GameFlowTest, TheMusicIsSilencedWhileAnInterstitialShows) {
    controller->CheckAd();
    auto shows = CallsOf("showInterAds");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(shows[0].args[0]), "endGame");
    // The delegate is the first argument of the first recorded call named "m1", in the naming that
    // CallsOf of the fixture builds from operation numbers. Through it the test plays the phone's
    // part and answers the game.
    auto delegate =
        std::get<std::shared_ptr<PlatformDelegate>>(platform->CallsOf("m1").at(0).args.at(0));
    AudioSource* music = AudioManager::Ins()->MusicPlayer->Source();
    ASSERT_FALSE(music->Mute());
    // The ad request carries two callback numbers after the placement: answering the first mutes
    // the music, answering the second brings it back. Each answer is given a frame before its
    // effect is checked.
    delegate->onCallback(std::get<int32_t>(shows[0].args[1]), "{}");
    runner.Step();
    EXPECT_TRUE(music->Mute());
    delegate->onCallback(std::get<int32_t>(shows[0].args[2]), "{}");
    runner.Step();
    EXPECT_FALSE(music->Mute());
}

TEST_F(GameFlowTest, TheLevelUpWidgetShowsTheLevelAndItsFactor) {
    game->widgetPause->GetComponent<WidgetPause>()->SetLevel(4);
    auto* widget = game->widgetPause->GetComponent<WidgetPause>();
    EXPECT_EQ(widget->currenLevelText->Content(), LocalizedUtil::ToLocalized("pass") + "4!");
    EXPECT_EQ(widget->scoreRateText->Content(), LocalizedUtil::ToLocalized("score") + "x4");
    EXPECT_EQ(widget->cutLevel_mid_text->Content(), "4");
}

TEST_F(GameFlowTest, OnlyTheFirstRestartOfTheInstallationGoesWithoutAnInterstitial) {
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    auto* pause = Find("Popups/PauseDialog")->GetComponent<PauseDialog>();
    // Calls the handler directly, which restarts at once; the question that a tap on the button
    // brings up first is covered by other tests.
    pause->OnRestartClick();
    EXPECT_EQ(Interstitials("endGame"), 0u);
    // The mark is kept in the preference store and not in the round, so the exemption is used up
    // for later sessions too.
    EXPECT_EQ(PreferenceStore::Default().GetString(PauseDialog::FIRST_RESTART_KEY),
              "IsFirstRestart");
    ASSERT_TRUE(WaitForMoves());
    pause->OnRestartClick();
    EXPECT_EQ(Interstitials("endGame"), 1u);
}

TEST_F(GameFlowTest, AFingerHeldStillKeepsTheIdleTimerAtZero) {
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    Vec2 still = Camera::Main().WorldToScreenPoint(Find("GameArea/GameBoard/Score")->Position());
    EventSystem::PointerDown(still);
    // Ten seconds beyond the limit, yet the finger on the screen holds the timer at 0 and no ad is
    // asked for.
    runner.RunFor(GameBoard::IDLE_SECONDS + 10);
    EXPECT_EQ(board->IdleTime(), 0);
    EXPECT_EQ(Interstitials("sleep"), 0u);
    EventSystem::PointerUp(still);
    runner.RunFor(GameBoard::IDLE_SECONDS / 2);
    // Counting starts at the release, so about half the limit has passed; the 1 s of slack leaves
    // room for the frames around it.
    EXPECT_GT(board->IdleTime(), GameBoard::IDLE_SECONDS / 2 - 1);
    EXPECT_EQ(Interstitials("sleep"), 0u);
    // The two waits make IDLE_SECONDS + 1 since the release. The limit is passed once, one ad is
    // asked for and the timer starts over, which leaves about 1 s on it.
    runner.RunFor(GameBoard::IDLE_SECONDS / 2 + 1);
    EXPECT_EQ(Interstitials("sleep"), 1u);
    EXPECT_LT(board->IdleTime(), 2);
    // Away from the in-round screen nothing counts.
    controller->GoTo(GameController::MAIN);
    runner.RunFor(GameBoard::IDLE_SECONDS + 1);
    EXPECT_EQ(Interstitials("sleep"), 1u);
}

TEST_F(GameFlowTest, ToolButtonsGreyAndRefuseByExperienceLevel) {
    struct Case {
        int level;
        bool tool2Grey;
        bool tool3Grey;
    };
    // With five of each in stock, a grey button can only come from the level, not from an empty
    // count.
    profile->tool2Count.SetValue(5);
    profile->tool3Count.SetValue(5);
    for (Case c : {Case{1, true, true}, Case{2, false, true}, Case{3, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "experience level " << c.level);
        int exp = 0;
        while (config->GetOutScoreDataByScore(exp).level < c.level) {
            ++exp;
        }
        profile->exp.SetValue(exp);
        // Leaves the in-round screen and enters it again, so the check does not rely on buttons
        // that follow the experience while they are on show.
        controller->GoTo(GameController::MAIN);
        controller->GoTo(GameController::GAME);
        for (auto [button, grey] :
             {std::pair{board->tool2, c.tool2Grey}, std::pair{board->tool3, c.tool3Grey}}) {
            // Looks at every image below the button, so an icon that stays coloured on a grey
            // button is caught as well.
            for (Image* image : button->GetNode()->GetComponentsInChildren<Image>(true)) {
                EXPECT_EQ(image->Grey(), grey) << image->GetNode()->Name();
            }
        }
        EXPECT_FALSE(board->tool1->Grey());
    }
}

TEST_F(GameFlowTest, ALockedToolDoesNothingAndAToolWithNoneLeftOpensTheGemStore) {
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    std::vector<ToolType> offered;
    // Takes the place of the real handler and only notes which tool the store was asked to offer.
    board->setGemStoreTool = [&](ToolType tool) { offered.push_back(tool); };
    profile->tool2Count.SetValue(3);
    profile->tool1Count.SetValue(0);
    EXPECT_EQ(board->tool1CountText->Content(), "+");
    EXPECT_EQ(board->tool2CountText->Content(), "3");

    Tap(board->tool2->GetNode());
    // The new player's level still locks this tool: the tap neither uses one of the three nor
    // offers to sell more.
    EXPECT_EQ(profile->tool2Count.Value(), 3);
    EXPECT_TRUE(offered.empty());

    Tap(board->tool1->GetNode());
    EXPECT_EQ(offered, std::vector<ToolType>{ToolType::Tool1});
    EXPECT_EQ(profile->tool1Count.Value(), 0);
}

TEST_F(GameFlowTest, AToolTheRoundRefusesKeepsItsCount) {
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    int exp = 0;
    while (config->GetOutScoreDataByScore(exp).level < 3) {
        ++exp;
    }
    // Level 3 unlocks the bell. Below it the tap would be refused for the lock, and the round's
    // own refusal would not be tested.
    profile->exp.SetValue(exp);
    profile->tool3Count.SetValue(2);
    // The bell splits blocks of two cells or more: there are none.
    Grids& grids = *game->grids;
    grids.Clear();
    grids.blockController->PutBlcoks(grids.GetBlockPrefab(1, 1), {0, 0});
    Tap(board->tool3->GetNode());
    EXPECT_EQ(profile->tool3Count.Value(), 2);
    EXPECT_EQ(game->GetGameState(), GameState::Wait);
}

TEST_F(GameFlowTest, PauseOpensOnlyWhileTheRoundWaitsForAMove) {
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    // Forces a state in which blocks are moving, instead of trying to catch one between frames.
    game->SetGameState(GameState::Drop);
    board->OnPauseClick();
    EXPECT_FALSE(Popup::Find("Pause")->IsShown());
    game->SetGameState(GameState::Wait);
    board->OnPauseClick();
    EXPECT_TRUE(Popup::Find("Pause")->IsShown());
}

// The banner at a round's start names the best to beat; before any round has
// ended there is none, and no banner says "Best: 0".
TEST_F(GameFlowTest, ARoundOpensWithTheBestToBeatOnceThereIsOne) {
    for (int best : {0, 1234}) {
        SCOPED_TRACE(best);
        profile->bestScore.SetValue(best);
        controller->GoTo(GameController::GAME);
        controller->StartGame();
        runner.Step();
        BeginFX* banner = Find("GameArea")->GetComponentInChildren<BeginFX>(true);
        if (best == 0) {
            EXPECT_EQ(banner, nullptr);
        } else {
            ASSERT_NE(banner, nullptr);
            EXPECT_EQ(banner->scoreText->Content(), "Best: 1234");
        }
        controller->GoTo(GameController::MAIN);
        runner.Run(4);
    }
}

// The dialog would otherwise fade over the new round or the home board.
TEST_F(GameFlowTest, RestartAndHomeLeaveNoPauseDialogInTheFrameTheyAct) {
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    for (const char* button : {"Popups/PauseDialog/Restart", "Popups/PauseDialog/Home"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(WaitForMoves());
        Tap("GameArea/GameBoard/Pause");
        runner.RunFor(Popup::ANIMATION_SECONDS);
        // Each asks first; the yes of the question acts.
        Tap(button);
        runner.RunFor(Popup::ANIMATION_SECONDS);
        Vec2 point =
            Camera::Main().WorldToScreenPoint(Find("Popups/ConfirmDialog/Yes")->Position());
        EventSystem::PointerDown(point);
        runner.Step();
        EventSystem::PointerUp(point);
        runner.Step();
        // No animation time is run after the release, so the dialogs have to vanish at once and
        // not fade out as they do after Popup::Hide.
        EXPECT_FALSE(Find("Popups/PauseDialog")->ActiveSelf());
        EXPECT_FALSE(Popup::Find("Pause")->IsShown());
        EXPECT_FALSE(Find("Popups/ConfirmDialog")->ActiveSelf());
        // Shown again, it grows in whole as before.
        controller->GoTo(GameController::GAME);
        // Gives the second pass a running round again, since Home ends on the home board.
        controller->StartGame();
    }
    ASSERT_TRUE(WaitForMoves());
    Popup::Show("Pause");
    runner.RunFor(Popup::ANIMATION_SECONDS + 0.05);
    // Hiding at once cuts an animation short; a scale or alpha left over from that would show up
    // here.
    EXPECT_EQ(Find("Popups/PauseDialog")->LocalScale(), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(Find("Popups/PauseDialog")->GetComponent<CanvasGroup>()->Alpha(), 1);
}

TEST_F(GameFlowTest, TheHomeBoardHidesTheBestScoreUntilThereIsOne) {
    ASSERT_EQ(Screen(), GameController::MAIN);
    Node* best = Find("GameArea/MainBoard/Best");
    EXPECT_FALSE(best->ActiveSelf());
    profile->bestScore.SetValue(1234);
    // The home board is left and entered again before it is read, as it would be after a real
    // round.
    controller->GoTo(GameController::GAME);
    controller->GoTo(GameController::MAIN);
    EXPECT_TRUE(best->ActiveSelf());
    EXPECT_EQ(best->GetComponent<Text>()->Content(), "Best: 1234");
}

TEST_F(GameFlowTest, TheHomeBoardsButtonsReachTheirDialogsAndThePhone) {
    Tap("GameArea/MainBoard/Rank");
    Tap("GameArea/MainBoard/Share");
    auto leaderboard = CallsOf("showLeaderboard");
    ASSERT_EQ(leaderboard.size(), 1u);
    EXPECT_EQ(leaderboard[0].args, PlatformArgs{std::string()});
    auto shared = CallsOf("share");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].args, (PlatformArgs{LocalizedUtil::ToLocalized("share"), std::string(),
                                            Client::Ins()->Config.ShareURL}));
    for (const char* popup : {"Setting", "Comment"}) {
        Tap(std::string("GameArea/MainBoard/") + popup);
        EXPECT_TRUE(Popup::Find(popup)->IsShown()) << popup;
        Popup::Hide(popup);
        // The closing dialog must be gone before the next tap, because Tap fails if anything else
        // lies on top of the button.
        runner.RunFor(Popup::ANIMATION_SECONDS + 0.1);
    }
    EXPECT_EQ(Find("GameArea/MainBoard/MoreGame")->ActiveSelf(),
              Client::Ins()->Config.SupportMoreGame);
}

TEST_F(GameFlowTest, ANewPlayerStartsInTheTutorialWhichGoesOnAsASavedRound) {
    // The fixture has marked the tutorial as done; this takes it back and runs the start again on
    // the same scene.
    profile->isFinishTutorial.SetValue(false);
    controller->OnStart();
    EXPECT_EQ(Screen(), GameController::GAME);
    ASSERT_TRUE(WaitForMoves());
    EXPECT_EQ(game->GetStartType(), StartType::Tutorial);
    // While the tutorial runs, the profile says that no round is open and the data cannot be
    // recovered, so a tutorial broken off is not resumed as a normal round.
    EXPECT_TRUE(profile->isFinishGame.Value());
    EXPECT_FALSE(game->Data.CanRecover());

    controller->FinishTutorial();
    EXPECT_TRUE(profile->isFinishTutorial.Value());
    EXPECT_FALSE(profile->isFinishGame.Value());
    // The round is not dealt anew: finishing the tutorial turns the running one into an ordinary
    // round that can be recovered.
    EXPECT_EQ(game->GetStartType(), StartType::New);
    EXPECT_TRUE(game->Data.CanRecover());
}

TEST_F(GameFlowTest, TheSettingsTutorialButtonRunsTheTutorialRound) {
    profile->isFinishTutorial.SetValue(true);
    Tap("GameArea/MainBoard/Setting");
    runner.RunFor(Popup::ANIMATION_SECONDS + 0.1);
    Tap("Popups/SettingDialog/Tutorial");
    EXPECT_EQ(Screen(), GameController::GAME);
    ASSERT_TRUE(WaitForMoves());
    EXPECT_EQ(game->GetStartType(), StartType::Tutorial);
    EXPECT_TRUE(profile->isFinishGame.Value());
}

TEST_F(GameFlowTest, AfterGoingHomeTheNextStartShowsTheHomeBoardDespiteTheSavedRound) {
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    ASSERT_TRUE(game->Data.CanRecover());
    // The saved round was recoverable just before. Going home is what makes the next start pass it
    // over.
    controller->BackHall();
    controller->GoTo(GameController::MAIN);
    profile->isFinishTutorial.SetValue(true);
    controller->OnStart();
    EXPECT_EQ(Screen(), GameController::MAIN);
}

// The whole flow through the pointer on the real buttons, from the home board
// to a round's end.
TEST_F(GameFlowTest, HomePlayToolPauseRestartHomeThenARoundPlayedToItsEnd) {
    ASSERT_EQ(Screen(), GameController::MAIN);
    Tap("GameArea/MainBoard/Play");
    EXPECT_EQ(Screen(), GameController::GAME);
    ASSERT_TRUE(WaitForMoves());
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].first, "开始一局");
    EXPECT_FALSE(profile->isFinishGame.Value());

    ASSERT_EQ(profile->tool1Count.Value(), 1);
    Tap(board->tool1->GetNode());
    EXPECT_EQ(profile->tool1Count.Value(), 0);
    EXPECT_EQ(board->tool1CountText->Content(), "+");
    ASSERT_TRUE(WaitForMoves());

    // Restart asks first; the round left counts as one that ended.
    Tap("GameArea/GameBoard/Pause");
    ASSERT_TRUE(runner.RunUntil([] { return Popup::Find("Pause")->IsShown(); }, 60));
    runner.RunFor(Popup::ANIMATION_SECONDS);
    // Set by hand while the round is paused, so the figures booked by the restart can be told from
    // those of a fresh round.
    game->Data.Score = 50;
    Tap("Popups/PauseDialog/Restart");
    runner.RunFor(Popup::ANIMATION_SECONDS);
    ASSERT_TRUE(Popup::Find("Confirm")->IsShown());
    // The question alone changes nothing: the score stands and no further event has been sent.
    EXPECT_EQ(game->Data.Score, 50);
    EXPECT_EQ(stats.size(), 1u);
    Tap("Popups/ConfirmDialog/Yes");
    ASSERT_TRUE(WaitForMoves());
    EXPECT_EQ(game->Data.Score, 0);
    // Start, end, start: the confirmed restart closes the old round in the statistics before it
    // opens the new one.
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_EQ(stats[1].first, "结束一局");
    EXPECT_EQ(stats[2].first, "开始一局");
    EXPECT_EQ(profile->bestScore.Value(), 50);
    EXPECT_EQ(profile->lastScore.Value(), 50);
    EXPECT_EQ(profile->finishGameTimes.Value(), 1);
    auto reported = CallsOf("reportLeaderboard");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].args, (PlatformArgs{std::string("BestScore"), std::string("50")}));
    // This is the first restart, which goes without an ad.
    EXPECT_EQ(Interstitials("endGame"), 0u);
    runner.RunFor(Popup::ANIMATION_SECONDS);
    EXPECT_FALSE(Popup::Find("Pause")->IsShown());
    EXPECT_FALSE(Popup::Find("Confirm")->IsShown());

    // Home asks first: Escape takes the question away and the round goes on,
    // Enter confirms.
    Tap("GameArea/GameBoard/Pause");
    runner.RunFor(Popup::ANIMATION_SECONDS);
    game->Data.Score = 30;
    Tap("Popups/PauseDialog/Home");
    runner.RunFor(Popup::ANIMATION_SECONDS);
    ASSERT_TRUE(Popup::Find("Confirm")->IsShown());
    EXPECT_EQ(Screen(), GameController::GAME);
    // The key takes away only the topmost dialog: the question goes, and the pause dialog below it
    // stays.
    Press(Input::BACK_KEY);
    runner.RunFor(Popup::ANIMATION_SECONDS);
    EXPECT_FALSE(Popup::Find("Confirm")->IsShown());
    EXPECT_TRUE(Popup::Find("Pause")->IsShown());
    EXPECT_EQ(Screen(), GameController::GAME);
    EXPECT_FALSE(profile->isFinishGame.Value());
    Tap("Popups/PauseDialog/Home");
    runner.RunFor(Popup::ANIMATION_SECONDS);
    Press(Input::ENTER_KEY);
    EXPECT_EQ(Screen(), GameController::MAIN);
    EXPECT_TRUE(profile->isFinishGame.Value());
    EXPECT_EQ(profile->lastScore.Value(), 30);
    EXPECT_EQ(profile->finishGameTimes.Value(), 2);
    // The back key was used up by the question and did not reach the request to quit.
    EXPECT_EQ(QuitRequests(), 0u);
    runner.RunFor(Popup::ANIMATION_SECONDS);
    EXPECT_FALSE(Popup::Find("Pause")->IsShown());

    Tap("GameArea/MainBoard/Play");
    ASSERT_TRUE(WaitForMoves());
    int score = ScoreForLevel(3);
    game->Data.Score = score;
    // Must follow the line that sets the score, because this makes the losing move. The reliving
    // is already used up, so the round goes on to its end.
    DieNextTurn();
    // Allows 1200, twice the limit used elsewhere, as the lost move and the whole end animation
    // have to play out.
    ASSERT_TRUE(runner.RunUntil([this] { return Screen() == "End"; }, 60 * 20));
    // Restart, home and this defeat make three ended rounds. Only the last, at in-round level 3,
    // has brought experience, hence the 3 below.
    EXPECT_EQ(profile->finishGameTimes.Value(), 3);
    EXPECT_EQ(profile->exp.Value(), 3);
    EXPECT_EQ(profile->bestScore.Value(), score);
    controller->GoTo(GameController::MAIN);
    EXPECT_EQ(Find("GameArea/MainBoard/Best")->GetComponent<Text>()->Content(),
              "Best: " + std::to_string(score));
}

// Taps that change nothing say why, and what arrives is seen arriving.
TEST_F(GameFlowTest, EveryTapInTheRoundAnswers) {
    // Reads the tip and empties it, so that a later check cannot pass on an old text. If there is
    // no tip object, the result is an empty string.
    auto tip = [] {
        CommonTip* common = CommonTip::Ins();
        std::string text = common != nullptr ? common->Content->Content() : "";
        if (common != nullptr) {
            common->Content->SetContent("");
        }
        return text;
    };
    Tap("GameArea/MainBoard/Play");
    ASSERT_TRUE(WaitForMoves());
    // A locked tool wears a padlock and names the level that opens it.
    ASSERT_EQ(profile->exp.Value(), 0);
    EXPECT_TRUE(Find("GameArea/GameBoard/Tool2/Lock")->ActiveSelf());
    EXPECT_FALSE(Find("GameArea/GameBoard/Tool2/Badge")->ActiveSelf());
    Tap("GameArea/GameBoard/Tool3");
    // The tip names level 3, the level at which this tool stops being grey.
    EXPECT_EQ(tip(), LocalizedUtil::ToLocalized("tool_unlocks_at", 3));
    EXPECT_FALSE(Popup::Find("GemStore")->IsShown());
    // Tool1 has no level to wait for, so its button has no padlock node at all, not just a hidden
    // one.
    EXPECT_FALSE(Find("GameArea/GameBoard/Tool1/Lock") != nullptr);

    // A tool won flies in as "+1" to its button.
    profile->AddTools(ToolType::Tool1, 1);
    // Looked up before any frame has run: the arrival is made within AddTools itself and removed
    // once its flight is over.
    Node* arrival = Find("GameArea/GameBoard/Arrival");
    ASSERT_NE(arrival, nullptr);
    EXPECT_EQ(arrival->GetComponentInChildren<Text>()->Content(), "+1");
    runner.RunFor(GameBoard::ARRIVAL_SECONDS + 0.1);
    EXPECT_EQ(Find("GameArea/GameBoard/Arrival"), nullptr);

    // Without a feedback page the pause dialog's Feedback says where to go.
    Tap("GameArea/GameBoard/Pause");
    runner.RunFor(Popup::ANIMATION_SECONDS);
    Tap("Popups/PauseDialog/Feedback");
    EXPECT_EQ(tip(), LocalizedUtil::ToLocalized("feedback_offline"));
    EXPECT_TRUE(CallsOf("openWebView").empty());
}

}  // namespace
}  // namespace tabby::test
