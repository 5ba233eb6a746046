/*
 * Loads the demo scene on a headless engine and works it by pointer taps at the screen positions
 * of its nodes. The tests then read the popup, the toggle and the silent device's history to see
 * what each tap did.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Toggle.h"
#include "ui/scenes/DemoScene.h"

namespace tabby {
namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    DemoSceneTest() {
        Screen::SetSize(720, 1280);
        EventSystem::Reset();
        AudioDevice::Install(nullptr);
        engine.SetFrontEnd(&frontEnd);
        RegisterDemoScene();
        Scenes::Load("Demo");
        runner.Step();
    }
    // Members are destroyed in reverse order, so frontEnd goes before engine. Clearing the pointer
    // here keeps the engine from holding one to a destroyed front end.
    ~DemoSceneTest() override { engine.SetFrontEnd(nullptr); }

    Node* Find(const char* path) {
        for (Node* root : engine.Roots()) {
            if (Node* found = root->Find(path)) {
                return found;
            }
        }
        return nullptr;
    }
    void Tap(const char* path) {
        Node* node = Find(path);
        ASSERT_NE(node, nullptr) << path;
        // The tap goes to a screen point and not to the node itself, so whatever lies on top there
        // receives it. The test of the shaded button depends on this.
        Vec2 at = Camera::Main().WorldToScreenPoint(node->Position());
        EventSystem::PointerDown(at);
        EventSystem::PointerUp(at);
    }

    Engine engine;
    HeadlessFrontEnd frontEnd;
    HeadlessRunner runner{engine};
};

TEST_F(DemoSceneTest, PlayOpensThePopupWithAClickSoundAndCloseHidesItWithItsOwn) {
    Popup* popup = Popup::Find("Demo");
    ASSERT_NE(popup, nullptr);
    Tap("GameArea/Play");
    EXPECT_TRUE(popup->IsShown());
    EXPECT_TRUE(SilentAudio::Current()->WasPlayed("Audio/btndown"));

    runner.RunFor(Popup::ANIMATION_SECONDS + 0.1);
    Tap("GameArea/Play");  // under the shade now: nothing happens
    // Still the one click from opening the popup: a second tap that got through to Play would have
    // added another.
    EXPECT_EQ(SilentAudio::Current()->History().size(), 1u);

    Tap("Popups/DemoDialog/Close");
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(SilentAudio::Current()->WasPlayed("Audio/closeDialog"));
    runner.RunFor(Popup::ANIMATION_SECONDS + 0.1);
    EXPECT_FALSE(popup->GetNode()->ActiveSelf());
}

TEST_F(DemoSceneTest, TheMusicToggleFlipsUnderThePointer) {
    auto* toggle = Find("GameArea/MusicToggle")->GetComponent<Toggle>();
    ASSERT_TRUE(toggle->IsOn());
    Tap("GameArea/MusicToggle");
    // The toggle and its check mark are tested apart, since the state could flip without the
    // picture following.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(Find("GameArea/MusicToggle/Check")->ActiveSelf());
}

}  // namespace
}  // namespace tabby
