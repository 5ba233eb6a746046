/*
 * Checks that Need gives the single instance of a component type while it exists, and otherwise
 * throws a GameError that names both the user and the type.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/ConfigController.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/scene/Engine.h"

namespace tabby {
namespace {

// Returns the message of the GameError, or "no failure" when the instance was found, so one
// comparison covers both outcomes.
template <class T>
std::string FailureOf(const char* user) {
    try {
        Need<T>(user);
    } catch (const GameError& e) {
        return e.what();
    }
    return "no failure";
}

TEST(NeedTest, AMissingSingleInstanceIsReportedWithItsUserAndItsType) {
    Engine engine;
    EXPECT_EQ(FailureOf<ConfigController>("The round"),
              "The round needs ConfigController, which is not in the scene: "
              "the scene must create it first");
    EXPECT_EQ(FailureOf<PublicDataController>("The saved round"),
              "The saved round needs PublicDataController, which is not in the scene: "
              "the scene must create it first");
}

TEST(NeedTest, ThePresentInstanceIsGivenAndAGoneOneIsMissingAgain) {
    Engine engine;
    Node* node = engine.CreateRoot("Data");
    auto* profile = node->AddComponent<PublicDataController>();
    EXPECT_EQ(&Need<PublicDataController>("The round"), profile);
    // No engine step follows: the instance must count as missing as soon as its node is destroyed.
    Destroy(node);
    EXPECT_EQ(FailureOf<PublicDataController>("The round"),
              "The round needs PublicDataController, which is not in the scene: "
              "the scene must create it first");
}

}  // namespace
}  // namespace tabby
