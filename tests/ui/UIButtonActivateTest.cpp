/*
 * Clicks two buttons that share one target panel and checks that each sets the panel's active flag
 * to its own state, rather than flipping it.
 */
#include "engine/SceneFixture.h"
#include "ui/widgets/UIButtonActivate.h"

namespace tabby {
namespace {

using UIButtonActivateTest = SceneFixture;

TEST_F(UIButtonActivateTest, AClickSetsTheTargetToTheButtonsState) {
    Node* panel = canvas->AddChild("Panel");
    Node* open = Box(canvas, "Open", {-200, 0}, {200, 100});
    // The state is left at its default, which the test expects to be true.
    open->AddComponent<UIButtonActivate>()->target = panel;
    Node* close = Box(canvas, "Close", {200, 0}, {200, 100});
    auto* closing = close->AddComponent<UIButtonActivate>();
    closing->target = panel;
    closing->state = false;
    // Starts hidden, so that opening it is a visible change.
    panel->SetActive(false);

    EventSystem::PointerDown(At({-200, 0}));
    EXPECT_FALSE(panel->ActiveSelf());  // a press alone does nothing
    EventSystem::PointerUp(At({-200, 0}));
    EXPECT_TRUE(panel->ActiveSelf());
    EventSystem::PointerDown(At({200, 0}));
    EventSystem::PointerUp(At({200, 0}));
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
}  // namespace tabby
