/*
 * Starts fades through Black directly, or indirectly by showing and leaving views that carry
 * UIFadeIn, and judges them by the alpha and active state of one CanvasGroup. The constructor
 * builds the overlay and registers both view templates, so the tests can name them to the view
 * stack. Checks made right after a call see a fade's first moment, and later ones follow a stretch
 * of run time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewStackFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/views/Black.h"
#include "ui/views/UIFadeIn.h"

namespace tabby {
namespace {

// The black overlay over a main view stack whose views "Test/Fade" and
// "Test/FadeOnResume" fade in from it.
class FadeTest : public ViewStackFixture {
protected:
    FadeTest() {
        Node* node = canvas->AddChild("Black");
        node->SetActive(false);
        group = node->AddComponent<CanvasGroup>();
        node->AddComponent<Black>()->canvasGroup = group;
        // This switches the node on, yet the first test finds it off: Black hides itself once it
        // is active.
        node->SetActive(true);
        for (bool onlyOnResume : {false, true}) {
            Templates::Register(onlyOnResume ? "Test/FadeOnResume" : "Test/Fade",
                                [onlyOnResume](Node* parent) {
                                    Node* view = parent->AddChild("Faded");
                                    view->AddComponent<UIFadeIn>()->onlyOnResume = onlyOnResume;
                                    return view;
                                });
        }
    }

    // Not the opposite of IsClear: halfway through a fade, at alpha 0.5 on an active node, both
    // are false.
    bool IsBlack() const { return group->GetNode()->ActiveSelf() && group->Alpha() > 0.99f; }
    bool IsClear() const { return !group->GetNode()->ActiveSelf(); }

    CanvasGroup* group = nullptr;
};

TEST_F(FadeTest, TheOverlayIsHiddenWhenCreated) {
    EXPECT_TRUE(IsClear());
}

TEST_F(FadeTest, FadeInGoesFromBlackToClearThenHidesAndCallsBack) {
    int done = 0;
    Black::FadeIn(0.5f, [&done] { ++done; });
    EXPECT_TRUE(IsBlack());
    runner.RunFor(0.25);
    EXPECT_GT(group->Alpha(), 0);
    EXPECT_LT(group->Alpha(), 1);
    EXPECT_EQ(done, 0);
    // 0.25 + 0.35 = 0.6 s, a little past the 0.5 s fade, so the end does not hang on one exact
    // frame.
    runner.RunFor(0.35);
    EXPECT_TRUE(IsClear());
    EXPECT_EQ(done, 1);
}

TEST_F(FadeTest, FadeOutInCallsBackAtBlackAndAtClear) {
    std::vector<std::string> calls;
    Black::FadeOutIn(
        1, [&] { calls.push_back(IsBlack() ? "black" : "not black"); },
        [&] { calls.push_back(IsClear() ? "clear" : "not clear"); });
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    // The 1 s covers both halves: black is due at 0.5 s and clear at 1 s, so the checks at 0.55 s
    // and 1.1 s each find one more call.
    runner.RunFor(0.55);
    EXPECT_EQ(calls, (std::vector<std::string>{"black"}));
    runner.RunFor(0.55);
    EXPECT_EQ(calls, (std::vector<std::string>{"black", "clear"}));
}

TEST_F(FadeTest, AViewFadesInWhenShownAndWhenUncovered) {
    stack->Cover({"Test/Fade"});
    EXPECT_TRUE(IsBlack());
    runner.RunFor(0.6);
    stack->Cover({"Test/A"});
    runner.RunFor(0.6);
    stack->Back(true);
    EXPECT_TRUE(IsBlack()) << "uncovered";
}

TEST_F(FadeTest, AViewMayFadeInOnlyWhenUncovered) {
    stack->Cover({"Test/FadeOnResume"});
    EXPECT_TRUE(IsClear());
    stack->Overlay({"Test/A"});
    stack->Back(true);
    EXPECT_TRUE(IsClear()) << "an overlay leaving is no uncovering";
    stack->Cover({"Test/A"});
    stack->Back(true);
    EXPECT_TRUE(IsBlack());
}

}  // namespace
}  // namespace tabby
