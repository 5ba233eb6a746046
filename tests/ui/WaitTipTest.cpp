/*
 * Checks that the wait indicator appears only after a delay of about a second and vanishes at once
 * when hidden. SeenWithin() steps the game and looks at the indicator after every frame, so even a
 * short flash is caught.
 */
#include <gtest/gtest.h>

#include "engine/SceneFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/widgets/WaitTip.h"

namespace tabby {
namespace {

class WaitTipTest : public SceneFixture {
protected:
    WaitTipTest() {
        Node* node = canvas->AddChild("WaitTip");
        // The component needs its canvas group before it is enabled, so the node is activated
        // last.
        node->SetActive(false);
        group = node->AddComponent<CanvasGroup>();
        group->SetAlpha(0);
        node->AddComponent<WaitTip>()->canvasGroup = group;
        node->SetActive(true);
    }

    // Runs `seconds` and tells whether the indicator could be seen at any frame.
    bool SeenWithin(double seconds) {
        bool seen = false;
        // Measured in unscaled time, so the loop also ends when the time scale is 0.
        double end = Time::UnscaledSeconds() + seconds;
        while (Time::UnscaledSeconds() < end) {
            runner.Step();
            // Both conditions are needed: an active node with alpha 0 cannot be seen.
            seen = seen || (group->GetNode()->ActiveInHierarchy() && group->Alpha() > 0);
        }
        return seen;
    }

    CanvasGroup* group = nullptr;
};

TEST_F(WaitTipTest, IsHiddenWhenCreated) {
    // The constructor activated the node, so the component must have hidden it itself.
    EXPECT_FALSE(group->GetNode()->ActiveSelf());
}

TEST_F(WaitTipTest, AWaitShorterThanASecondShowsNothing) {
    WaitTip::Show();
    EXPECT_FALSE(SeenWithin(0.9));
    WaitTip::Hide();
    // Runs well past the one-second mark, to catch a delayed showing that Hide() failed to cancel.
    EXPECT_FALSE(SeenWithin(2));
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

TEST_F(WaitTipTest, ALongerWaitShowsTheIndicatorEvenWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    WaitTip::Show();
    // Long enough for both the delay and the fade to full alpha, though scaled time stands still.
    runner.RunFor(1.2);
    EXPECT_TRUE(group->GetNode()->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    WaitTip::Hide();
    // The time scale is global, so it is put back for later tests. No frame runs before the
    // checks, so Hide() has to act at once.
    Time::SetTimeScale(1);
    EXPECT_FALSE(group->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

}  // namespace
}  // namespace tabby
