/*
 * Checks the order of notifications and the visibility of views as the stack grows and shrinks.
 * The stack holds pages, a page holds groups and a group holds views: Cover() adds a page and
 * hides the one below, while Overlay() adds a group to the top page. Back() closes the top group,
 * and Take() empties the trace so that each step is compared alone. References to groups are used
 * after later calls, so the stack must keep their addresses stable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewStackFixture.h"
#include "ui/views/UIGroup.h"

namespace tabby {
namespace {

using Trace = std::vector<std::string>;

// Uses at(), so a wrong index throws instead of reading out of bounds.
Node* View(const UIGroup& group, size_t index) {
    return group.Items().at(index).Instance.Get();
}

class UIStackTest : public ViewStackFixture {};

TEST_F(UIStackTest, OverlayOnAnEmptyStackMakesOnePageWithOneGroupOfBothViews) {
    UIGroup& group = stack->Overlay({"Test/A", "Test/B"}, {std::string("hello")});
    ASSERT_EQ(stack->Pages.size(), 1u);
    ASSERT_EQ(stack->Pages[0]->Groups().size(), 1u);
    EXPECT_EQ(group.Items().size(), 2u);
    // Both views are spawned before either is shown, and each gets its show and args calls
    // together. The number after "show/" is the argument count.
    EXPECT_EQ(Take(), (Trace{"A:spawned", "B:spawned", "A:show/1", "A:args/hello", "B:show/1",
                             "B:args/hello"}));
}

TEST_F(UIStackTest, CoverPausesAndHidesThePageBelowAndBackBringsItBack) {
    UIGroup& a = stack->Overlay({"Test/A"});
    UIGroup& b = stack->Overlay({"Test/B"});
    Take();
    UIGroup& c = stack->Cover({"Test/C"});
    // Each group of the covered page is paused, from the bottom up, before the new view is made.
    // Resuming below runs in the same order.
    EXPECT_EQ(Take(),
              (Trace{"A:pause/cover", "B:pause/cover", "C:spawned", "C:show/0", "C:args/"}));
    EXPECT_FALSE(View(a, 0)->ActiveSelf());
    EXPECT_FALSE(View(b, 0)->ActiveSelf());
    EXPECT_TRUE(View(c, 0)->ActiveSelf());
    EXPECT_EQ(stack->Pages.size(), 2u);

    stack->Back(true);
    EXPECT_EQ(Take(), (Trace{"C:close", "C:despawn", "A:resume/cover", "B:resume/cover"}));
    EXPECT_TRUE(View(a, 0)->ActiveSelf());
    EXPECT_TRUE(View(b, 0)->ActiveSelf());
    EXPECT_EQ(stack->Pages.size(), 1u);
}

TEST_F(UIStackTest, BackClosesOnlyTheTopGroupAndResumesTheOneBelow) {
    stack->Overlay({"Test/A"});
    Take();
    stack->Overlay({"Test/B"});
    // An overlay pauses only the group directly below, and the page count stays at 1.
    EXPECT_EQ(Take(), (Trace{"A:pause/overlay", "B:spawned", "B:show/0", "B:args/"}));
    stack->Back(true);
    EXPECT_EQ(Take(), (Trace{"B:close", "B:despawn", "A:resume/overlay"}));
    ASSERT_EQ(stack->Pages.size(), 1u);
    EXPECT_EQ(stack->Pages[0]->Groups().size(), 1u);
}

TEST_F(UIStackTest, BackOnAnEmptyStackLogsAndChangesNothing) {
    stack->Back(true);
    EXPECT_TRUE(stack->Pages.empty());
    EXPECT_NE(LogText().find("没有任何界面可以回退"), std::string::npos);
}

TEST_F(UIStackTest, BackToClosesEverythingAboveTheGroup) {
    UIGroup& a = stack->Overlay({"Test/A"});
    stack->Overlay({"Test/B"});
    stack->Cover({"Test/C"});
    stack->Overlay({"Test/D"});
    Take();
    // The pages are now [A, B] and [C, D]. Groups close from the top down: D, C, B. A was paused
    // by B's overlay and then by C's cover, so it is resumed once for each, the cover first. B and
    // C close without being resumed in between.
    stack->BackTo(a, true);
    EXPECT_EQ(Take(), (Trace{"D:close", "D:despawn", "C:close", "C:despawn", "B:close", "B:despawn",
                             "A:resume/cover", "A:resume/overlay"}));
    EXPECT_EQ(stack->TopGroup(), &a);
    EXPECT_TRUE(View(a, 0)->ActiveSelf());
}

TEST_F(UIStackTest, GroupsGetAContainerStretchedOverTheStack) {
    // Set before Cover(), since the container is made together with the group.
    stack->CreateGroupGameObject = true;
    UIGroup& group = stack->Cover({"Test/A", "Test/B"});
    Node* container = group.GameObject();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Name(), "Group");
    EXPECT_EQ(container->Size(), stack->GetNode()->Size());
    EXPECT_EQ(View(group, 1)->Parent(), container);
    Weak<Node> weak(container);
    // The container has to go with its group, or empty nodes would pile up under the stack.
    stack->Back(true);
    EXPECT_FALSE(weak);
}

TEST_F(UIStackTest, ViewsOfTheTopPageDrawInStackOrderFromTheStacksCanvas) {
    // These settings have to be in place before the views are made, as each view gets its canvas
    // then.
    stack->CreateCanvasPerObject = true;
    stack->CanvasSortOffset = 5;
    stackCanvas->SetSortingOrder(10);
    UIGroup& first = stack->Overlay({"Test/A", "Test/B"});
    UIGroup& second = stack->Overlay({"Test/C"});
    std::vector<int> orders;
    for (const UIGroup* group : {&first, &second}) {
        for (const UIItem& item : group->Items()) {
            // A fatal check, because the next lines go through the canvas pointer.
            ASSERT_TRUE(item.InstanceCanvas);
            EXPECT_TRUE(item.InstanceCanvas->OverrideSorting());
            orders.push_back(item.InstanceCanvas->SortingOrder());
        }
    }
    // The order starts at the stack canvas's 10 and grows by the offset of 5 for each view,
    // counting on across groups: 10 + 0 * 5, 10 + 1 * 5, 10 + 2 * 5.
    EXPECT_EQ(orders, (std::vector<int>{10, 15, 20}));
}

}  // namespace
}  // namespace tabby
