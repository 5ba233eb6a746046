/*
 * Runs the popup that offers a dead player another life, from its icons and countdown to the ways
 * it can end. The number of relives used picks the price: a video for the first, 100 gems with a
 * tool as a gift for the second. Paying ends in the relive callback, and letting ten seconds pass
 * ends in the give-up callback; the tests count both. Offer itself uses up 0.3 s of the countdown,
 * which the times in the tests allow for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/HeadlessRunner.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/EconomyFixture.h"
#include "ui/dialogs/ReliveDialog.h"
#include "ui/scenes/EndScreen.h"

namespace tabby::test {
namespace {

// The relive popup as a round that died opens it: shown, then told how many
// relives were used.
class ReliveDialogTest : public EconomyFixture {
protected:
    ReliveDialogTest() {
        dialog = BuildReliveDialog(canvas, [this] { ++relived; }, [this] { ++gaveUp; });
    }

    void Offer(int times) {
        Popup::Show("Relive");
        dialog->SetReliveTimes(times);
        runner.RunFor(0.3);
    }
    void Continue() { dialog->GetNode()->Find("Continue")->GetComponent<Button>()->Click(); }
    bool Shown() const { return Popup::Find("Relive")->IsShown(); }
    // The timer rounds up to whole seconds, so 9.7 s left reads "10".
    std::string Shows() const { return dialog->timerText->Content(); }

    ReliveDialog* dialog = nullptr;
    int relived = 0;
    int gaveUp = 0;
};

TEST_F(ReliveDialogTest, TheFirstOfferIsForAVideoAndTheSecondForGemsWithAToolAsGift) {
    Offer(0);
    EXPECT_EQ(dialog->icon1->Sprite(), "Sprites/heart");
    EXPECT_EQ(dialog->icon2->Sprite(), "Sprites/play");
    EXPECT_EQ(dialog->icon1->GetNode()->Size(), (Vec2{160, 160})) << "the picture's own size";
    EXPECT_FALSE(dialog->costText->GetNode()->ActiveSelf());
    // The button says what the relive costs.
    EXPECT_EQ(dialog->continueText->Content(), LocalizedUtil::ToLocalized("relive_by_video"));

    // Every tool comes up as the gift, and the icon shows the one drawn.
    const char* sprites[] = {"Sprites/tool_lightning", "Sprites/tool_can", "Sprites/tool_bell"};
    std::vector<bool> drawn(3, false);
    // Each call draws a gift anew. If the three are equally likely, the chance that 60 draws miss
    // one is about 3 * (2/3)^60, less than one in a billion.
    for (int i = 0; i < 60; ++i) {
        dialog->SetReliveTimes(1);
        int gift = static_cast<int>(dialog->Gift());
        // These must stop the test, as gift indexes both drawn and sprites below.
        ASSERT_GE(gift, 0);
        ASSERT_LE(gift, 2);
        drawn[gift] = true;
        EXPECT_EQ(dialog->icon1->Sprite(), sprites[gift]);
    }
    EXPECT_EQ(drawn, std::vector<bool>(3, true));
    EXPECT_EQ(dialog->icon2->Sprite(), "Sprites/gem");
    EXPECT_EQ(dialog->icon2->GetNode()->Size(), (Vec2{64, 64}));
    EXPECT_TRUE(dialog->costText->GetNode()->ActiveSelf());
    EXPECT_EQ(dialog->costText->Content(), "100");
    EXPECT_EQ(dialog->continueText->Content(), LocalizedUtil::ToLocalized("relive_by_gems", 100));
}

TEST_F(ReliveDialogTest, TheCountdownNeverShowsZeroAndClosesTheFrameAfterItPassesIt) {
    // Two runners step the same engine with different frame lengths, so the test decides exactly
    // which frame crosses zero. Offer is not used here because its 0.3 s would shift the count.
    HeadlessRunner tenths(engine, 0.1f);
    HeadlessRunner halves(engine, 0.5f);
    Popup::Show("Relive");
    dialog->SetReliveTimes(0);
    tenths.Step();
    EXPECT_EQ(Shows(), "10");
    // 9.7 s later 0.3 s are left.
    for (int i = 0; i < 96; ++i) {
        // With the step above this makes 97 frames of 0.1 s.
        tenths.Step();
    }
    EXPECT_EQ(Shows(), "1");
    // A half-second frame takes the timer to -0.2, which still reads 1.
    halves.Step();
    EXPECT_EQ(Shows(), "1");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(gaveUp, 0);
    // The frame that crosses zero only updates the timer; the next one finds it below zero and
    // gives the round up.
    tenths.Step();
    EXPECT_EQ(gaveUp, 1);
    EXPECT_FALSE(Shown());
}

TEST_F(ReliveDialogTest, AnOfferLeftAloneGivesTheRoundUpOnce) {
    Offer(1);
    // 0.3 + 9 = 9.3 s, still inside the ten; the next second takes it to 10.3.
    runner.RunFor(9);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(gaveUp, 0);
    runner.RunFor(1);
    EXPECT_EQ(gaveUp, 1);
    EXPECT_FALSE(Shown());
    // A hidden popup must not go on counting and give up a second time.
    runner.RunFor(3);
    EXPECT_EQ(gaveUp, 1);
    EXPECT_EQ(relived, 0);
    EXPECT_EQ(profile->gemCount.Value(), 60);
}

TEST_F(ReliveDialogTest, EachShowingCountsFromTenAgain) {
    Offer(0);
    // By now 6.3 s are gone. If the second showing went on from there, its 3.7 s would run out
    // well within the 9 s below.
    runner.RunFor(6);
    Popup::Hide("Relive");
    runner.RunFor(1);
    Offer(1);
    EXPECT_EQ(Shows(), "10");
    runner.RunFor(9);
    EXPECT_EQ(gaveUp, 0);
}

TEST_F(ReliveDialogTest, TheCountdownStandsStillWhileTheGameIsPaused) {
    Offer(0);
    std::string before = Shows();
    Time::SetTimeScale(0);
    // Twice the length of the countdown, but at time scale 0 none of it counts.
    runner.RunFor(20);
    EXPECT_EQ(Shows(), before);
    EXPECT_TRUE(Shown());
    Time::SetTimeScale(1);
    runner.RunFor(10);
    EXPECT_EQ(gaveUp, 1);
}

TEST_F(ReliveDialogTest, AHundredGemsBuyTheSecondRelive) {
    StartClient();
    profile->gemCount.SetValue(100);
    Offer(1);
    // The gift was drawn when the offer was made, so its counter is looked up and read before the
    // click that raises it.
    ESData<int>* gift = profile->ToolCount(dialog->Gift());
    int tools = gift->Value();
    Continue();
    EXPECT_EQ(relived, 1);
    EXPECT_EQ(profile->gemCount.Value(), 0);
    EXPECT_EQ(gift->Value(), tools + 1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Events(),
              (std::vector<std::string>{Event("消耗宝石", R"({"way":"复活","count":"100"})")}));
    runner.RunFor(12);
    EXPECT_EQ(gaveUp, 0) << "a relived round does not end when the countdown would have";
}

TEST_F(ReliveDialogTest, NinetyNineGemsAreTooFewAndTheOfferStays) {
    StartClient();
    profile->gemCount.SetValue(99);
    Offer(1);
    Continue();
    EXPECT_EQ(Tip(), L("need_more_gem"));
    EXPECT_EQ(relived, 0);
    EXPECT_EQ(profile->gemCount.Value(), 99);
    // The three tools add up to 1 without a gift; whichever tool was drawn, handing it over would
    // make 2.
    EXPECT_EQ(
        profile->tool1Count.Value() + profile->tool2Count.Value() + profile->tool3Count.Value(), 1)
        << "no gift";
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Events().empty());
}

TEST_F(ReliveDialogTest, AWatchedVideoRelivesWhileTheRoundStandsStill) {
    StartClient();
    Offer(0);
    Continue();
    runner.Step();
    // The video stops the game by setting the time scale to 0 and mutes the music. Both must be
    // back to normal once it ends, or the relived round would stand still in silence.
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(MusicMuted());
    std::string before = Shows();
    WatchVideo();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(MusicMuted());
    EXPECT_EQ(relived, 1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(profile->gemCount.Value(), 60) << "a video costs no gems";
    EXPECT_EQ(before, "10");
    runner.RunFor(12);
    EXPECT_EQ(gaveUp, 0);
}

TEST_F(ReliveDialogTest, ASkippedVideoLeavesTheOfferAndItsCountdownRunning) {
    StartClient();
    Offer(0);
    runner.RunFor(3);
    std::string before = Shows();
    Continue();
    SkipVideo();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(relived, 0);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Shows(), before) << "it stood still during the video";
    // 3.3 s passed before the video, so 6.7 s are left and 8 more end the offer.
    runner.RunFor(8);
    EXPECT_EQ(gaveUp, 1);
}

TEST_F(ReliveDialogTest, WithoutAVideoThePlayerIsToldSo) {
    // StartClient is not called here, and so no video is ready.
    Offer(0);
    Continue();
    EXPECT_EQ(Tip(), L("video_not_ready"));
    EXPECT_EQ(relived, 0);
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace tabby::test
