/*
 * Checks that Ins gives null before a component exists, finds it once created and is null again
 * after the last one is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Singleton.h"

namespace tabby {
namespace {

using SingletonTest = EngineFixture;

class Manager : public Singleton<Manager> {};

TEST_F(SingletonTest, IsSetWhenCreatedAndClearedWhenDestroyed) {
    EXPECT_EQ(Manager::Ins(), nullptr);
    Node* n = engine.CreateRoot("n");
    auto* first = n->AddComponent<Manager>();
    EXPECT_EQ(Manager::Ins(), first);
    auto* second = engine.CreateRoot("m")->AddComponent<Manager>();
    Destroy(first);
    // Destroying the older instance must not hide the one still alive.
    EXPECT_EQ(Manager::Ins(), second);
    Destroy(second);
    EXPECT_EQ(Manager::Ins(), nullptr);
}

}  // namespace
}  // namespace tabby
