/*
 * Checks how the view stack makes, keeps and destroys view instances. Back() and Despawn() take a
 * flag: true destroys the instance, false keeps it inactive for the next request of the same
 * template. The tests follow instances by pointer, by weak reference and through the recorded
 * notifications.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewStackFixture.h"
#include "engine/scene/Engine.h"
#include "ui/views/UIGroup.h"

namespace tabby {
namespace {

using Trace = std::vector<std::string>;

class UIPoolTest : public ViewStackFixture {};

TEST_F(UIPoolTest, AViewClosedWithoutDestroyingComesBackAsTheSameInstance) {
    Node* first = stack->Cover({"Test/A"}).Items()[0].Instance.Get();
    stack->Back(false);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), stack->GetNode());
    Take();
    Node* again = stack->Cover({"Test/A"}).Items()[0].Instance.Get();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    // A reused instance gets the spawned notification again, so a view can reset itself there and
    // not only when first made.
    EXPECT_EQ(Take(), (Trace{"A:spawned", "A:show/0", "A:args/"}));
}

TEST_F(UIPoolTest, AViewClosedAndDestroyedIsMadeAnew) {
    // Held weakly, because a plain pointer could not be tested once the node is destroyed.
    Weak<Node> first = stack->Cover({"Test/A"}).Items()[0].Instance;
    stack->Back(true);
    EXPECT_FALSE(first);
    Node* again = stack->Cover({"Test/A"}).Items()[0].Instance.Get();
    // Not compared with the old address, which the allocator may hand out again.
    EXPECT_NE(again, nullptr);
}

TEST_F(UIPoolTest, AKeptInstanceDestroyedFromOutsideIsSkippedWithAnError) {
    Node* kept = stack->Spawn("Test/B");
    stack->Despawn(kept, false);
    // Destroys the node behind the pool's back. The next Spawn() finds the dead entry, logs an
    // error and still has to return a working instance.
    Destroy(kept);
    runner.Step();
    Node* fresh = stack->Spawn("Test/B");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveSelf());
    EXPECT_NE(LogText().find("生成物体:Test/B时出错"), std::string::npos);
}

TEST_F(UIPoolTest, DespawnIgnoresWhatThePoolDidNotMake) {
    Node* stranger = canvas->AddChild("Stranger");
    stack->Despawn(stranger, true);
    // Null is accepted and ignored, like a node from elsewhere.
    stack->Despawn(nullptr, true);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->Parent(), canvas);
}

TEST_F(UIPoolTest, CleanDestroysInUseAndKeptInstances) {
    Weak<Node> used = stack->Spawn("Test/A");
    // The first instance is still in use, so this one is a second instance. Despawning it leaves
    // one in use and one kept, and Clean() has to reach both.
    Node* keptNode = stack->Spawn("Test/A");
    Weak<Node> kept = keptNode;
    stack->Despawn(keptNode, false);
    stack->Clean(true);
    EXPECT_FALSE(used);
    EXPECT_FALSE(kept);
}

TEST_F(UIPoolTest, AnUnknownTemplateNameLoadsNothingAndMakingAViewFromItFails) {
    EXPECT_EQ(ModMenu::LoadTemplate("UI/NoSuchView"), "");
    EXPECT_THROW(stack->Cover({"UI/NoSuchView"}), std::out_of_range);
}

}  // namespace
}  // namespace tabby
