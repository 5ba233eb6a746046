/*
 * Checks that loading the round's scene headless also starts the client on the desktop platform
 * side. One test follows a single run through the delayed answer to the client's start, the back
 * key's question and a reload of the scene.
 */
#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/NativeModule.h"
#include "engine/input/Input.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "platform/DesktopPlatformSide.h"
#include "ui/scenes/RoundScene.h"

namespace tabby {
namespace {

// Returns the first root with that name, or null if there is none, which the caller has to check.
Node* FindRoot(Engine& engine, const char* name) {
    for (Node* root : engine.Roots()) {
        if (root->Name() == name) {
            return root;
        }
    }
    return nullptr;
}

TEST(RoundSceneClientTest, AHeadlessStartRunsTheClientOnTheDesktopPlatformSide) {
    Screen::SetSize(1080, 1920);
    Engine engine;
    HeadlessFrontEnd frontEnd;
    engine.SetFrontEnd(&frontEnd);
    RegisterRoundScene();
    Scenes::Load("Game");
    HeadlessRunner runner(engine);
    ASSERT_NE(dynamic_cast<DesktopPlatformSide*>(PlatformSide::Current()), nullptr);
    ASSERT_NE(Client::Ins(), nullptr);
    // The platform's answer to "init" arrives one frame later.
    EXPECT_FALSE(Client::IsInited());
    runner.Step();
    EXPECT_TRUE(Client::IsInited());
    EXPECT_EQ(Client::Ins()->Config.NativeConfig->At("TypeName")->OptString(), "desktop");
    EXPECT_EQ(Client::Ins()->Native->GetDeviceID().size(), 36u);

    // Escape is the back key: it asks before the game closes.
    Input::KeyDown(Input::BACK_KEY);
    // A frame runs while the key is down, so that the press is seen before the release.
    runner.Step();
    Input::KeyUp(Input::BACK_KEY);
    runner.Step();
    Node* overlays = FindRoot(engine, "PlatformOverlays");
    ASSERT_NE(overlays, nullptr);
    EXPECT_NE(overlays->Find("QuitDialog"), nullptr);
    // The key only brings up the question; the request to quit has to wait for an answer.
    EXPECT_FALSE(engine.QuitRequested());

    // A reloaded round keeps the client it has.
    Client* client = Client::Ins();
    Scenes::Load("Game");
    EXPECT_EQ(Client::Ins(), client);
    // The front end is declared after the engine and so destroyed before it; the engine must let
    // go of it first.
    engine.SetFrontEnd(nullptr);
}

}  // namespace
}  // namespace tabby
