/*
 * Exercises the gem store popup, the timer that gives gems for a watched video, and the label with
 * the gem count. The two fixtures build their widget on a shared canvas; tests then change the
 * profile, the clock or the outcome of a video, let the runner advance time, and read back texts,
 * counters, tips and reported events. What shows on screen changes as time runs, so steps usually
 * come between an action and the check of its display.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameError.h"
#include "engine/scene/Engine.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "ui/EconomyFixture.h"
#include "ui/dialogs/GemStoreDialog.h"
#include "ui/scenes/GemDialogs.h"
#include "ui/widgets/AdGemTimer.h"
#include "ui/widgets/GemValue.h"

namespace tabby::test {
namespace {

// The popup is open on Tool2 before a test body starts, so tests that press a button straight away
// trade on its terms: 60 gems for three, or one video for two.
class GemStoreTest : public EconomyFixture {
protected:
    GemStoreTest() {
        dialog = BuildGemStorePopup(canvas);
        Open(ToolType::Tool2);
    }

    // The tool is set before the popup is shown, and the half second gives the opening time to
    // finish before a test presses anything.
    void Open(ToolType type) {
        dialog->Set(type);
        Popup::Show("GemStore");
        runner.RunFor(0.5);
    }
    // Clicks the component directly, so this does not check whether the button is covered. The
    // half second is for what the click sets off, such as the popup closing.
    void Press(const char* button) {
        dialog->GetNode()->Find(button)->GetComponent<Button>()->Click();
        runner.RunFor(0.5);
    }
    bool Open() const { return Popup::Find("GemStore")->IsShown(); }

    GemStoreDialog* dialog = nullptr;
};

TEST_F(GemStoreTest, EachToolIsOfferedWithItsTextsPictureAndPrices) {
    struct Case {
        ToolType type;
        const char* title;
        const char* description;
        const char* sprite;
        const char* forGems;
        const char* forVideo;
        const char* cost;
    };
    // The amounts follow the store table: the row ["tool2", 60, 3, 2] gives a cost of 60, x3 for
    // gems and (x2) for a video.
    const Case cases[] = {
        {ToolType::Tool1, "lighting", "lighting_desc", "Sprites/tool_lightning", "x1", "(x1)",
         "40"},
        {ToolType::Tool2, "can", "can_desc", "Sprites/tool_can", "x3", "(x2)", "60"},
        {ToolType::Tool3, "bell", "bell_desc", "Sprites/tool_bell", "x1", "(x4)", "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        dialog->Set(c.type);
        EXPECT_EQ(dialog->titleText->Content(), L(c.title));
        EXPECT_EQ(dialog->explain->Content(), L(c.description));
        EXPECT_EQ(dialog->icon->Sprite(), c.sprite);
        EXPECT_EQ(dialog->icon->GetNode()->Size(), (Vec2{160, 160})) << "the picture's own size";
        EXPECT_EQ(dialog->gemCount->Content(), c.forGems);
        EXPECT_EQ(dialog->adCount->Content(), LocalizedUtil::ToLocalized("free", c.forVideo));
        EXPECT_EQ(dialog->cost->Content(), c.cost);
    }
    // The loop ended on Tool3, so its text is still showing. Literal text catches a wrong "free"
    // entry, which would look the same on both sides of the comparison in the loop.
    EXPECT_EQ(dialog->adCount->Content(), "Free (x4)");
    dialog->Set(ToolType::Tool2);
    EXPECT_EQ(dialog->adCount->Content(), "Free (x2)");
}

TEST_F(GemStoreTest, GemsAreNotForSale) {
    // FAIL returns from the test, so only the exception with the exact message passes.
    try {
        dialog->Set(ToolType::Gem);
        FAIL() << "gems were offered";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "错误的类型");
    }
}

TEST_F(GemStoreTest, AToolMissingFromTheStoreTableIsReported) {
    std::string tuning = ECONOMY_CONFIG;
    // This must match the shared config to the letter. Otherwise find returns npos and replace
    // throws std::out_of_range before the store is asked.
    std::string rows = R"(["tool2", 60, 3, 2], ["tool3", 50, 1, 4])";
    tuning.replace(tuning.find(rows), rows.size(), R"(["tool2", 60, 3, 2])");
    // The dialog was built before this controller was added, so Set has to look the table up when
    // it is called.
    engine.CreateRoot("Tuning")->AddComponent<ConfigController>(tuning);
    try {
        dialog->Set(ToolType::Tool3);
        FAIL() << "a tool without a price was offered";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(),
                     "The gem store has no row for the bell: give \"gem_store\" a row for each "
                     "of the three tools");
    }
}

TEST_F(GemStoreTest, ThePriceExactlyBuysTheTools) {
    StartClient();
    // The balance equals the price, so 60 - 60 leaves 0. Starting with one tool shows that the
    // three bought are added, making 4, and do not overwrite the stock.
    profile->gemCount.SetValue(60);
    profile->tool2Count.SetValue(1);
    Press("GemButton");
    EXPECT_EQ(profile->gemCount.Value(), 0);
    EXPECT_EQ(profile->tool2Count.Value(), 4);
    EXPECT_EQ(profile->tool1Count.Value(), 1) << "the other tools stay as they were";
    EXPECT_FALSE(Open());
    EXPECT_EQ(Events(),
              (std::vector<std::string>{Event("消耗宝石", R"({"way":"兑换道具","count":"60"})")}));
}

TEST_F(GemStoreTest, OneGemShortBuysNothingAndTheStoreStaysOpen) {
    StartClient();
    // One gem below the price of 60 refuses the whole purchase: no gems are taken and no event is
    // sent.
    profile->gemCount.SetValue(59);
    Press("GemButton");
    EXPECT_EQ(profile->gemCount.Value(), 59);
    EXPECT_EQ(profile->tool2Count.Value(), 0);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Tip(), L("need_more_gem"));
    EXPECT_TRUE(Events().empty());
}

TEST_F(GemStoreTest, AVideoWatchedToTheEndGivesItsTools) {
    StartClient();
    Press("AdButton");
    EXPECT_TRUE(MusicMuted()) << "while the video plays";
    WatchVideo();
    EXPECT_FALSE(MusicMuted());
    EXPECT_EQ(profile->tool2Count.Value(), 2);
    EXPECT_EQ(profile->gemCount.Value(), 60) << "a video costs no gems";
    // The tools are there as soon as the video ends, but the popup gets time to close.
    runner.RunFor(0.5);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Events(),
              (std::vector<std::string>{Event("广告领取道具", R"({"toolType":"Tool2"})")}));
}

TEST_F(GemStoreTest, AVideoClosedEarlyGivesNothing) {
    StartClient();
    Press("AdButton");
    SkipVideo();
    EXPECT_FALSE(MusicMuted());
    EXPECT_EQ(profile->tool2Count.Value(), 0);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Events().empty());
}

TEST_F(GemStoreTest, WithoutAVideoThePlayerIsToldSo) {
    // StartClient is not called here, so the press finds no video and ends in a tip.
    Press("AdButton");
    EXPECT_EQ(Tip(), L("video_not_ready"));
    EXPECT_EQ(Video(), nullptr);
    EXPECT_TRUE(Open());
}

class AdGemTimerTest : public EconomyFixture {
protected:
    static constexpr std::int64_t CLAIMED = 1'800'000'000;

    AdGemTimerTest() {
        target = AddCentred(canvas, "Gems", {-400, 800}, {80, 80});
        timer = BuildAdGemTimer(canvas, {300, 0}, target);
        // The clock is fixed before the first step, so that step already sees the test time.
        TimeUtil::SetNowForTest(CLAIMED);
        runner.Step();
    }

    // All three signs are needed. A false answer only says that one is missing, so the countdown
    // tests also check the text.
    bool Ready() const {
        return timer->redPoint->ActiveSelf() && timer->playIcon->ActiveSelf() &&
               !timer->timeText->GetNode()->ActiveSelf();
    }
    // Looks at direct children only and keeps their order, so front() is the first gem in the list
    // that is still flying.
    std::vector<Node*> FlyingGems() const {
        std::vector<Node*> gems;
        Node* node = timer->GetNode();
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            if (node->Child(i)->Name() == "FlyGem") {
                gems.push_back(node->Child(i));
            }
        }
        return gems;
    }

    Node* target = nullptr;
    AdGemTimer* timer = nullptr;
};

TEST_F(AdGemTimerTest, NeverClaimedIsReadyAtOnce) {
    EXPECT_EQ(profile->lastAdGemTime.Value(), 0);
    EXPECT_TRUE(Ready());
}

TEST_F(AdGemTimerTest, TheCoolDownCountsFromTheLastClaim) {
    StartClient();
    profile->lastAdGemTime.SetValue(CLAIMED);
    struct Case {
        std::int64_t since;
        const char* shown;  // nothing when ready
    };
    // The wait is 300 seconds less the time since the claim: after 1 second 299 remain, shown as
    // 04:59, and at exactly 300 the timer is ready. For -3360 it is 300 + 3360 = 3660 seconds,
    // shown as 61:00 because minutes do not roll over into hours.
    const Case cases[] = {
        {0, "05:00"},
        {1, "04:59"},
        {299, "00:01"},
        {300, nullptr},
        {301, nullptr},
        // A clock set back an hour after the claim.
        {-3360, "61:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since);
        TimeUtil::SetNowForTest(CLAIMED + c.since);
        runner.Step();
        timer->OnClick();
        runner.Step();
        if (c.shown == nullptr) {
            EXPECT_TRUE(Ready());
            EXPECT_NE(Video(), nullptr) << "a video was offered";
            // Skipping keeps the claim time as it is; a finished video would restart the wait and
            // upset the next row.
            SkipVideo();
        } else {
            EXPECT_FALSE(Ready());
            EXPECT_EQ(timer->timeText->Content(), c.shown);
            // The tap says when the next gems come.
            EXPECT_EQ(Tip(), LocalizedUtil::ToLocalized("free_gems_in", std::string(c.shown)));
            EXPECT_EQ(Video(), nullptr);
            // Clears the tip so that the next row cannot pass on text left from this one.
            CommonTip::Ins()->Content->SetContent("");
        }
    }
    EXPECT_EQ(profile->gemCount.Value(), 60);
    EXPECT_EQ(profile->lastAdGemTime.Value(), CLAIMED);
}

TEST_F(AdGemTimerTest, AWatchedVideoGivesGemsStartsTheCoolDownAndFliesFourGems) {
    StartClient();
    timer->OnClick();
    WatchVideo();
    EXPECT_EQ(profile->gemCount.Value(), 75);
    EXPECT_EQ(profile->lastAdGemTime.Value(), CLAIMED);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            Event("获取宝石", R"({"way":"视频广告","count":"15"})"),
                            Event("广告领取宝石", "{}"),
                        }));
    runner.Step();
    EXPECT_EQ(timer->timeText->Content(), "05:00");
    // The gems leave one after another, hop and fly to the gem count, and go.
    runner.RunFor(0.35);
    EXPECT_EQ(FlyingGems().size(), 4u);
    runner.RunFor(0.6);
    // Fatal, because front() below is undefined on an empty list.
    ASSERT_EQ(FlyingGems().size(), 3u) << "the first has arrived";
    Vec2 second = FlyingGems().front()->Position();
    EXPECT_LT(second.x, timer->GetNode()->Position().x - 300) << "on its way to the count";
    runner.RunFor(0.5);
    EXPECT_TRUE(FlyingGems().empty());
}

TEST_F(AdGemTimerTest, AVideoClosedEarlyGivesNoGemsAndKeepsTheTimerReady) {
    StartClient();
    timer->OnClick();
    SkipVideo();
    EXPECT_EQ(profile->gemCount.Value(), 60);
    EXPECT_EQ(profile->lastAdGemTime.Value(), 0);
    runner.Step();
    EXPECT_TRUE(Ready());
    EXPECT_TRUE(Events().empty());
}

TEST_F(EconomyFixture, TheGemCountFollowsTheProfile) {
    GemValue* value = BuildGemValue(canvas, {0, 0});
    runner.Step();
    EXPECT_EQ(value->valueText->Content(), "60");
    profile->gemCount.SetValue(1234);
    // No step runs after the change, so the label has to be updated by the value's own
    // notification.
    EXPECT_EQ(value->valueText->Content(), "1234");
    // A count that is gone hears no more.
    Destroy(value->GetNode());
    runner.Step();
    // A listener left behind would now reach for a label that no longer exists.
    profile->gemCount.SetValue(5);
    EXPECT_EQ(profile->gemCount.Value(), 5);
}

}  // namespace
}  // namespace tabby::test
