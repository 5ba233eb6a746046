/*
 * Checks that a view's back button closes that view, by a click or by the back key. Small test
 * dialogs are overlaid on the view stack, each with its own button, and the stack's pages and
 * groups show what is left.
 */
#include <gtest/gtest.h>

#include <string>

#include "ViewStackFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "ui/views/MenuBackBtn.h"
#include "ui/views/UIGroup.h"

namespace tabby {
namespace {

class MenuBackBtnTest : public ViewStackFixture {
protected:
    MenuBackBtnTest() {
        Templates::Register("Test/Dialog", [](Node* parent) {
            Node* view = parent->AddChild("Dialog");
            view->Stretch();
            Node* close = view->AddChild("Close");
            close->SetSize({120, 120});
            close->AddComponent<Image>();
            close->AddComponent<Button>();
            close->AddComponent<MenuBackBtn>();
            return view;
        });
    }

    // Press and release fall in separate frames, so a second call counts as a new press.
    void PressEscape() {
        Input::KeyDown(Input::BACK_KEY);
        runner.Step();
        Input::KeyUp(Input::BACK_KEY);
        runner.Step();
    }

    // Closing the last group removes its page too, so an empty stack has to count as 0.
    size_t Groups() const { return stack->Pages.empty() ? 0 : stack->Pages[0]->Groups().size(); }
};

TEST_F(MenuBackBtnTest, EscapeClosesOnlyTheTopmostView) {
    stack->Overlay({"Test/Dialog"});
    stack->Overlay({"Test/Dialog"});
    runner.Step();
    PressEscape();
    EXPECT_EQ(Groups(), 1u);
    PressEscape();
    EXPECT_TRUE(stack->Pages.empty());
}

TEST_F(MenuBackBtnTest, ClickingTheButtonClosesItsViewAndDestroysIt) {
    // A weak handle, which turns null once the node is destroyed; a plain pointer could not show
    // that.
    Weak<Node> view = stack->Overlay({"Test/Dialog"}).Items()[0].Instance;
    runner.Step();
    view->Find("Close")->GetComponent<Button>()->Click();
    EXPECT_TRUE(stack->Pages.empty());
    EXPECT_FALSE(view);
}

}  // namespace
}  // namespace tabby
