/*
 * Checks that loading a scene by name removes the current roots, runs the registered builder and
 * tells the SceneLoaded listeners the name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"

namespace tabby {
namespace {

using ScenesTest = EngineFixture;

TEST_F(ScenesTest, LoadingASceneKeepsOnlyTheRootsMarkedToSurvive) {
    Scenes::Register("First", [] { Engine::Current().CreateRoot("first"); });
    Scenes::Register("Second", [] { Engine::Current().CreateRoot("second"); });
    std::vector<std::string> loaded;
    auto token =
        Scenes::SceneLoaded().Add([&](const std::string& name) { loaded.push_back(name); });
    Scenes::Load("First");
    Node* kept = engine.CreateRoot("client");
    // Marking an inner node keeps its whole root, "client", which stays ahead of the new scene's
    // root.
    engine.DontDestroyOnLoad(kept->AddChild("inner"));
    Scenes::Load("Second");
    // The listener refers to a local vector, so it must go before the test returns.
    Scenes::SceneLoaded().Remove(token);
    std::vector<std::string> names;
    for (Node* root : engine.Roots()) {
        names.push_back(root->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"client", "second"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Scenes::Current(), "Second");
}

}  // namespace
}  // namespace tabby
