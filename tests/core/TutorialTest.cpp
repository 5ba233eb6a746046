/*
 * Plays the tutorial round through its overlay, dialog and board, and checks which parts are
 * visible, how tall the mask's window is and how often the tutorial reports its end. The fixture
 * hooks finishTutorial and counts its calls in finished. Waiting is done in simulated time with
 * RunFor, usually a little past one of Tutorial's own durations, so the tests follow when those
 * constants change.
 */
#include <gtest/gtest.h>

#include "RoundFixture.h"
#include "core/QuadMask.h"
#include "core/Tutorial.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/TutorialDialog.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/scenes/TutorialOverlay.h"

namespace tabby::test {
namespace {

// The tutorial round with its overlay and dialog, played up to the preview.
class TutorialTest : public RoundTest {
protected:
    TutorialTest() {
        Node* canvas = nullptr;
        for (Node* root : Engine::Current().Roots()) {
            canvas = root->Name() == "Canvas" ? root : canvas;
        }
        // The dialog is built first because the overlay's builder takes it by reference.
        dialog = BuildTutorialPopup(canvas);
        tutorial = BuildTutorialOverlay(game->GetNode()->Parent(), *game, *dialog);
        // A count rather than a flag, so that a second finish shows up as 2.
        tutorial->finishTutorial = [this] { ++finished; };
    }

    bool Shown(const Node* node) const { return node->ActiveInHierarchy(); }
    float WindowHeight() const { return tutorial->mask->Window().height; }

    // Plays the move and continues in the dialog: step 3 shows.
    void PlayToThePreview() {
        // An ASSERT that fails in here leaves only this helper; the calling test carries on with
        // its next line.
        game->StartTutorial();
        ASSERT_TRUE(RunUntilWait());
        RunFor(Tutorial::WINDOW_TIME + 0.1);
        // Columns 5 to 3 in row 1: the two cells to the left that the finger also shows.
        Move({5, 1}, {3, 1});
        ASSERT_TRUE(FinishTurn());
        RunFor(Tutorial::WINDOW_TIME + 0.1);
        ASSERT_TRUE(Popup::Find("Tutorial")->IsShown());
        dialog->OnContinueClick();
        Step();
        ASSERT_TRUE(Shown(tutorial->step3));
    }

    TutorialDialog* dialog = nullptr;
    Tutorial* tutorial = nullptr;
    int finished = 0;
};

TEST_F(TutorialTest, WindowOpensOnTheMoveThenOverTheWholeScreenThenOnThePreview) {
    game->StartTutorial();
    ASSERT_TRUE(RunUntilWait());
    ASSERT_TRUE(Shown(tutorial->GetNode()));
    EXPECT_TRUE(Shown(tutorial->logo));
    EXPECT_TRUE(Shown(tutorial->text1));
    EXPECT_FALSE(Shown(tutorial->finger));
    RunFor(Tutorial::WINDOW_TIME + 0.1);
    // Three rows of the board and a gap, on a screen where a point is a canvas unit.
    EXPECT_NEAR(WindowHeight(), 3 * 110 + 10, 1);
    EXPECT_EQ(tutorial->mask->Window().width, 1080);
    EXPECT_TRUE(Shown(tutorial->finger));
    EXPECT_TRUE(Shown(tutorial->text2));

    // The presses reach the board through the overlay; the instruction goes
    // with the move.
    Move({5, 1}, {3, 1});
    EXPECT_FALSE(Shown(tutorial->finger));
    EXPECT_FALSE(Shown(tutorial->logo));
    EXPECT_FALSE(Shown(tutorial->text1));
    EXPECT_FALSE(Shown(tutorial->text2));
    ASSERT_TRUE(FinishTurn());
    RunFor(Tutorial::WINDOW_TIME + 0.1);
    // The full screen height, so nothing is masked while the dialog is up.
    EXPECT_NEAR(WindowHeight(), 1920, 1);
    EXPECT_TRUE(Popup::Find("Tutorial")->IsShown());

    dialog->OnContinueClick();
    Step();
    EXPECT_TRUE(Shown(tutorial->step3));
    // Measured from the bar's real size, so a change to its layout does not break the check.
    EXPECT_NEAR(WindowHeight(), tutorial->tipBar->Size().y + Tutorial::PREVIEW_MARGIN, 1);
    // The catcher has to take presses now, because a tap on the preview ends it.
    EXPECT_TRUE(tutorial->inputCatcher->RaycastTarget());
    EXPECT_EQ(finished, 0);
}

TEST_F(TutorialTest, FiveSecondsOnThePreviewFinishTheTutorial) {
    PlayToThePreview();
    RunFor(Tutorial::PREVIEW_SECONDS - 0.2);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(Shown(tutorial->step3));
    // The remaining 0.2 seconds of the timer, then the closing of the window, then a margin.
    RunFor(0.2 + Tutorial::WINDOW_TIME + 0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Shown(tutorial->GetNode()));
}

TEST_F(TutorialTest, ATapOnThePreviewFinishesAtOnceAndTheTimerNeverFires) {
    PlayToThePreview();
    RunFor(1);
    // The press alone ends the preview: the release comes only after finished has reached 1, and
    // must not raise it again.
    EventSystem::PointerDown({540, 1500});
    Step();
    EXPECT_FALSE(Shown(tutorial->step3));
    EXPECT_FALSE(tutorial->inputCatcher->RaycastTarget());
    RunFor(Tutorial::WINDOW_TIME + 0.1);
    EXPECT_EQ(finished, 1);
    EventSystem::PointerUp({540, 1500});
    // Longer than the whole preview, so a timer left running by the tap would make the count 2.
    RunFor(Tutorial::PREVIEW_SECONDS + 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(TutorialTest, TheFingerDragsTheCatToTheGap) {
    game->StartTutorial();
    ASSERT_TRUE(RunUntilWait());
    RunFor(Tutorial::WINDOW_TIME + 0.1);
    ASSERT_TRUE(Shown(tutorial->finger));
    EXPECT_EQ(tutorial->finger->AnchoredPosition(), tutorial->fingerFrom);
    // Two cells to the left, where the cat's head belongs.
    EXPECT_NEAR(tutorial->fingerFrom.x - tutorial->fingerTo.x, 2 * 110, 1);
    EXPECT_EQ(tutorial->fingerFrom.y, tutorial->fingerTo.y);
    // One rest and one drag bring the finger to the gap; the extra 0.05 seconds fall into its rest
    // there.
    RunFor(Tutorial::FINGER_REST_SECONDS + Tutorial::FINGER_DRAG_SECONDS + 0.05);
    EXPECT_NEAR(tutorial->finger->AnchoredPosition().x, tutorial->fingerTo.x, 1);
    // And again from the start: a rest there, a rest back at the cat, then
    // half way over.
    RunFor(2 * Tutorial::FINGER_REST_SECONDS + Tutorial::FINGER_DRAG_SECONDS / 2);
    EXPECT_LT(tutorial->finger->AnchoredPosition().x, tutorial->fingerFrom.x);
    EXPECT_GT(tutorial->finger->AnchoredPosition().x, tutorial->fingerTo.x);
}

TEST_F(TutorialTest, AMissedMoveSaysSoForAMoment) {
    game->StartTutorial();
    ASSERT_TRUE(RunUntilWait());
    RunFor(Tutorial::WINDOW_TIME + 0.1);
    // The press starts in column 4 instead of 5, so this is not the move asked for.
    Move({4, 1}, {3, 1});
    EXPECT_EQ(tutorial->dragText->Content(), tutorial->missRemark);
    // With equal texts the checks around this one would pass without any change of the label.
    EXPECT_NE(tutorial->missRemark, tutorial->dragInstruction);
    RunFor(Tutorial::MISS_SECONDS + 0.1);
    EXPECT_EQ(tutorial->dragText->Content(), tutorial->dragInstruction);
}

TEST_F(TutorialTest, TheSkipButtonAndTheBackKeyEndTheTutorialAtAnyStep) {
    // The second pass starts the tutorial again after a skip, so it also relies on a restart
    // bringing everything back.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "button");
        finished = 0;
        game->StartTutorial();
        ASSERT_TRUE(RunUntilWait());
        RunFor(Tutorial::WINDOW_TIME + 0.1);
        if (byKey) {
            Input::KeyDown(Input::BACK_KEY);
            Step();
            Input::KeyUp(Input::BACK_KEY);
            Step();
        } else {
            Node* skip = tutorial->GetNode()->Find("Skip");
            ASSERT_NE(skip, nullptr);
            // Pointer events take screen points, so the button's world position is projected
            // first.
            Vec2 at = Camera::Main().WorldToScreenPoint(skip->Position());
            EventSystem::PointerDown(at);
            Step();
            EventSystem::PointerUp(at);
            Step();
        }
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(Shown(tutorial->GetNode()));
        // Outlasts the preview timer, to show that nothing finishes the tutorial a second time.
        RunFor(Tutorial::PREVIEW_SECONDS + 1);
        EXPECT_EQ(finished, 1);
    }
}

}  // namespace
}  // namespace tabby::test
