/*
 * Covers a component that creates itself on first use and is then shared through Ins(). The first
 * call puts it on a root node of its own, which stays when a scene loads; after that node is
 * destroyed, the next call builds a replacement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/scene/AutoSingleton.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"

namespace tabby {
namespace {

using AutoSingletonTest = EngineFixture;

class Service : public AutoSingleton<Service> {
public:
    // Becomes the name of the root node that carries the component.
    static constexpr const char* AUTO_OBJECT_NAME = "Service(AUTO)";
};

std::vector<std::string> RootNames(const Engine& engine) {
    std::vector<std::string> names;
    for (Node* root : engine.Roots()) {
        names.push_back(root->Name());
    }
    return names;
}

TEST_F(AutoSingletonTest, TheFirstUseMakesOneOnAHiddenRootThatOutlivesSceneLoads) {
    Service* first = Service::Ins();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Service::Ins(), first);
    EXPECT_EQ(RootNames(engine), (std::vector<std::string>{"Service(AUTO)"}));
    EXPECT_EQ(first->GetNode()->Name(), "Service(AUTO)");

    // The builder adds a root named next, so afterwards the list shows the surviving service root
    // first and the new scene's root behind it.
    Scenes::Register("Next", [] { Engine::Current().CreateRoot("next"); });
    Scenes::Load("Next");
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_EQ(Service::Ins(), first);
    EXPECT_EQ(RootNames(engine), (std::vector<std::string>{"Service(AUTO)", "next"}));
}

TEST_F(AutoSingletonTest, OnceDestroyedTheNextUseMakesANewOne) {
    Service* first = Service::Ins();
    // Its memory lives on until the end of the frame, so the two cannot share it.
    Destroy(first->GetNode());
    // No frame has run since the destroy, so the replacement must come from the destroyed mark and
    // not from freed memory.
    Service* second = Service::Ins();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_EQ(Service::Ins(), second);
}

}  // namespace
}  // namespace tabby
