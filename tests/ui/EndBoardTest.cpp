/*
 * Runs the end-of-round board against the small tables of EconomyFixture, where experience levels
 * begin at 0, 10, 30, 60 and 100 points. A round enters through OverAni, which sets the remark and
 * record at once and then animates the score and the experience bar. Rewards, the rating prompt
 * and the advertisement follow from there, so the tests step the runner by set times and check
 * what has appeared. The times are chosen just before and just after each change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SilentAudio.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "ui/EconomyFixture.h"
#include "ui/dialogs/RewardDialog.h"
#include "ui/scenes/EndScreen.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/views/EndBoard.h"
#include "ui/widgets/ExpProgress.h"

namespace tabby::test {
namespace {

// The end screen as the flow shows it, with the reward and rating popups.
class EndBoardTest : public EconomyFixture {
protected:
    // The board comes before the reward popup, which takes it as an argument. The bar's home
    // position is noted before any round runs, because OverAni moves the bar to the middle and the
    // tests compare its return with this.
    EndBoardTest() {
        BuildCommentPopup(canvas);
        board = BuildEndScreen(canvas, [this] { ++continued; }, [this] { ++wentHome; });
        reward = BuildRewardPopup(canvas, board);
        board->GetNode()->SetActive(true);
        bar = board->expProgress;
        barHome = bar->GetNode()->AnchoredPosition();
        runner.Step();
    }

    // The round's bookkeeping done, as the flow does it before the board shows.
    void EndRound(int expBefore, int expAfter, int score, int lastScore, int bestScore) {
        // The profile already holds the experience after the round, while the board gets both ends
        // of the change as level and fill.
        profile->exp.SetValue(expAfter);
        board->OverAni(config->GetOutScoreDataByScore(expBefore),
                       config->GetOutScoreDataByScore(expAfter), score, lastScore, bestScore);
    }
    bool Shown(const char* popup) const { return Popup::Find(popup)->IsShown(); }
    void CloseReward() {
        reward->GetNode()->Find("Continue")->GetComponent<Button>()->Click();
        runner.RunFor(0.5);
    }

    EndBoard* board = nullptr;
    RewardDialog* reward = nullptr;
    ExpProgress* bar = nullptr;
    Vec2 barHome;
    int continued = 0;
    int wentHome = 0;
};

TEST_F(EndBoardTest, TheRemarkComparesTheRoundWithTheLastOne) {
    struct Case {
        int roundsFinished;  // this one included
        int score;
        int lastScore;
        const char* remark;
    };
    // The rounds finished are looked at before the scores: 0 against 0 gives end_text1 in round 1
    // but end_text4 in round 3.
    const Case cases[] = {
        {1, 50, 0, "end_text1"},
        {1, 0, 0, "end_text1"},
        {2, 130, 120, "end_text2"},
        {5, 110, 120, "end_text3"},
        {2, 120, 120, "end_text4"},
        // A round after one that scored nothing is no first round.
        {3, 50, 0, "end_text2"},
        {3, 0, 0, "end_text4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark);
        profile->finishGameTimes.SetValue(c.roundsFinished);
        EndRound(0, 0, c.score, c.lastScore, 500);
        EXPECT_EQ(board->tip->Content(), L(c.remark));
    }
    // The loop compares the board with the same lookup, which would agree even if a missing text
    // came back as its key. This makes sure that a real text is found.
    EXPECT_NE(L("end_text4"), "end_text4") << "an English text";
}

TEST_F(EndBoardTest, TheRecordBadgeShowsOnlyWhenTheBestWasBeaten) {
    struct Case {
        int score;
        int bestScore;
        bool record;
        const char* best;  // beside the record, the new one
    };
    // An equal score is no record, as 1200 against 1200 and 0 against 0 show. The text gives the
    // higher of the two numbers, so 3 against 40 still reads 40.
    const Case cases[] = {{1201, 1200, true, "Best: 1201"},
                          {1200, 1200, false, "Best: 1200"},
                          {0, 0, false, "Best: 0"},
                          {5, 0, true, "Best: 5"},
                          {3, 40, false, "Best: 40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EndRound(0, 0, c.score, 0, c.bestScore);
        EXPECT_EQ(board->newRecord->ActiveSelf(), c.record);
        EXPECT_EQ(board->bestScoreText->Content(), c.best);
    }
}

TEST_F(EndBoardTest, TheScoreCountsUpFromZeroInASecond) {
    // A leftover number, to show that OverAni itself puts the text back to 0 before any frame
    // runs.
    board->scoreText->SetContent("777");
    EndRound(0, 0, 1520, 0, 0);
    EXPECT_EQ(board->scoreText->Content(), "0");
    runner.RunFor(0.5);
    int halfway = std::stoi(board->scoreText->Content());
    // An even count would stand at 760 after half of the second, so a higher number shows the
    // easing.
    EXPECT_GT(halfway, 760) << "eased: it slows towards the end";
    EXPECT_LT(halfway, 1520);
    runner.RunFor(0.55);
    EXPECT_EQ(board->scoreText->Content(), "1520");
}

TEST_F(EndBoardTest, TwoLevelsGainedFillTheBarTwiceAndGiveTwoRewardsInOrder) {
    // Level 2 runs from 10 to 30, so 15 points are 5/20 of the way; level 4 runs from 60 to 100,
    // so 70 points are 10/40. Both fills are 0.25, and the bar crosses two level ends between
    // them.
    ASSERT_EQ(config->GetOutScoreDataByScore(15), (ScoreData{2, 0.25f}));
    ASSERT_EQ(config->GetOutScoreDataByScore(70), (ScoreData{4, 0.25f}));
    profile->finishGameTimes.SetValue(6);
    EndRound(15, 70, 800, 300, 900);
    EXPECT_TRUE(SilentAudio::Current()->WasPlayed("Audio/upgrade"));
    EXPECT_EQ(bar->GetNode()->AnchoredPosition(), (Vec2{0, 0})) << "in the middle while it runs";
    EXPECT_TRUE(board->mask->ActiveSelf());

    // Starts with the level shown now and grows only when a frame changes it, so a skipped or
    // repeated level would show in the list. The fill is taken in that same frame.
    std::vector<int> levels{bar->Level()};
    std::vector<float> fills;
    for (int frame = 0; frame < 80; ++frame) {
        runner.Step();
        if (bar->Level() != levels.back()) {
            levels.push_back(bar->Level());
            fills.push_back(bar->Value());
        }
    }
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 4}));
    for (float fill : fills) {
        EXPECT_LT(fill, 0.1f) << "the level rises as the bar starts again";
    }
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
    EXPECT_FALSE(board->mask->ActiveSelf());
    EXPECT_FALSE(Shown("Reward")) << "not before the bar is back";

    runner.RunFor(0.8);
    EXPECT_EQ(bar->GetNode()->AnchoredPosition(), barHome);
    ASSERT_TRUE(Shown("Reward"));
    // The title names the level reached, while the gift comes from the table row of the level
    // completed: reaching 3 pays out row 2, which is tool2, the can.
    EXPECT_EQ(reward->levelText->Content(), "New level: 3");
    EXPECT_EQ(reward->toolImage->Sprite(), "Sprites/tool_can") << "the reward of level 2";
    EXPECT_EQ(board->OldLevelCache(), 3);

    CloseReward();
    ASSERT_TRUE(Shown("Reward"));
    EXPECT_EQ(reward->levelText->Content(), "New level: 4");
    EXPECT_EQ(reward->toolImage->Sprite(), "Sprites/tool_bell") << "the reward of level 3";
    EXPECT_FALSE(Shown("Comment"));

    CloseReward();
    EXPECT_FALSE(Shown("Reward"));
    EXPECT_TRUE(Shown("Comment")) << "the rating prompt comes after the last reward";
}

TEST_F(EndBoardTest, WithoutANewLevelTheBarFillsAndTheRatingCheckFollows) {
    // Round 6 is one at which the rating prompt is due, so its absence or presence below depends
    // only on the order of events.
    profile->finishGameTimes.SetValue(6);
    EndRound(12, 20, 300, 300, 900);
    EXPECT_FALSE(SilentAudio::Current()->WasPlayed("Audio/upgrade"));
    // Halfway after 0.6 seconds means the even fill takes about 1.2. Points 12 and 20 both lie in
    // level 2, at 2/20 and 10/20 of it.
    runner.RunFor(0.6);
    EXPECT_NEAR(bar->Value(), 0.3f, 0.03f) << "evenly: halfway from 0.1 to 0.5";
    runner.RunFor(1.5);
    EXPECT_EQ(bar->Level(), 2);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    EXPECT_EQ(bar->GetNode()->AnchoredPosition(), barHome);
    EXPECT_FALSE(Shown("Reward"));
    EXPECT_TRUE(Shown("Comment"));
}

TEST_F(EndBoardTest, TheRatingPromptComesOnlyAtItsRoundsUntilThePlayerRated) {
    struct Case {
        int rounds;
        bool rated;
        bool asked;
    };
    // The rounds that ask are 6, 16, 46, 106 and 206; their neighbours 5, 7 and 207 do not. The
    // last case repeats round 6 for a player who has rated, which alone turns the prompt off.
    const Case cases[] = {{5, false, false},  {6, false, true},    {7, false, false},
                          {16, false, true},  {46, false, true},   {106, false, true},
                          {206, false, true}, {207, false, false}, {6, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounds);
        profile->finishGameTimes.SetValue(c.rounds);
        profile->isClickRateUs.SetValue(c.rated);
        board->CheckComment();
        EXPECT_EQ(Shown("Comment"), c.asked);
        // Closed again for the next case, which would otherwise find the prompt still shown from
        // this one.
        Popup::Hide("Comment");
        runner.RunFor(0.3);
    }
}

TEST_F(EndBoardTest, TheFirstEndBoardShowsNoAdvertisementAndEveryLaterOneDoes) {
    int ads = 0;
    board->checkAd = [&ads] { ++ads; };
    // The missing key is what marks the first showing; OnEndBoardShow then stores it, so this must
    // hold before the call.
    ASSERT_FALSE(PreferenceStore::Default().HasKey("IsFirstInEndBoard"));
    board->OnEndBoardShow();
    runner.RunFor(1);
    EXPECT_EQ(ads, 0);
    EXPECT_EQ(PreferenceStore::Default().GetString("IsFirstInEndBoard"), "IsFirstInEndBoard");
    for (int shown = 1; shown <= 2; ++shown) {
        board->OnEndBoardShow();
        runner.RunFor(0.4);
        // After 0.4 seconds the count is still that of the showing before, and 0.2 more takes it
        // past the half second.
        EXPECT_EQ(ads, shown - 1) << "it waits half a second";
        runner.RunFor(0.2);
        EXPECT_EQ(ads, shown);
    }
}

TEST_F(EndBoardTest, TheAdvertisementWaitsForTheScoreAndTheExperienceBar) {
    // Stored beforehand so that this showing is not the first, which would bring no advertisement
    // at all.
    PreferenceStore::Default().SetString("IsFirstInEndBoard", "IsFirstInEndBoard");
    int ads = 0;
    board->checkAd = [&ads] { ++ads; };
    board->OnEndBoardShow();
    // Both ends are in level 1, so no reward comes in between. The score is done after one second,
    // which leaves the bar as the thing still waited for at 1.5.
    board->OverAni({1, 0.2f}, {1, 0.6f}, 300, 100, 200);
    runner.RunFor(1.5);
    EXPECT_EQ(ads, 0) << "the bar still fills";
    EXPECT_EQ(board->scoreText->Content(), "300");
    runner.RunFor(0.6);
    EXPECT_EQ(ads, 1);
}

TEST_F(EndBoardTest, TheContinueAndHomeButtonsRunTheirActions) {
    board->GetNode()->Find("Home")->GetComponent<Button>()->Click();
    EXPECT_EQ(wentHome, 1);
    board->GetNode()->Find("Continue")->GetComponent<Button>()->Click();
    EXPECT_EQ(continued, 1);
}

TEST_F(EconomyFixture, ARewardShowsItsLevelPictureAndTexts) {
    // No board is given, as the test calls Set directly and never presses Continue.
    RewardDialog* dialog = BuildRewardPopup(canvas, nullptr);
    Popup::Show("Reward");
    struct Case {
        ToolType type;
        int count;
        const char* sprite;
        std::string got;
        const char* use;
    };
    // The expected tool texts carry only the tool's name, so the count of 2 for Tool1 does not
    // appear; the gem text does state its 30.
    const Case cases[] = {
        {ToolType::Tool1, 2, "Sprites/tool_lightning",
         LocalizedUtil::ToLocalized("unlock_tool", L("lighting")), "lighting_desc"},
        {ToolType::Tool2, 1, "Sprites/tool_can",
         LocalizedUtil::ToLocalized("unlock_tool", L("can")), "can_desc"},
        {ToolType::Tool3, 1, "Sprites/tool_bell",
         LocalizedUtil::ToLocalized("unlock_tool", L("bell")), "bell_desc"},
        {ToolType::Gem, 30, "Sprites/gem", "You got 30 gems!", "use_gem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        // Cleared for each case, or the gift sound of the one before would satisfy the check
        // below.
        SilentAudio::Current()->ClearHistory();
        dialog->Set(7, c.type, c.count);
        EXPECT_EQ(dialog->levelText->Content(), "New level: 7");
        EXPECT_EQ(dialog->toolImage->Sprite(), c.sprite);
        EXPECT_EQ(dialog->explainText1->Content(), c.got);
        EXPECT_EQ(dialog->explainText2->Content(), L(c.use));
        EXPECT_TRUE(SilentAudio::Current()->WasPlayed("Audio/getGift"));
    }
    EXPECT_EQ(dialog->toolImage->GetNode()->Size(), (Vec2{64, 64})) << "the picture's own size";
}

}  // namespace
}  // namespace tabby::test
