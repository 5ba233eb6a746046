/*
 * Follows a player through the settings of the real scene: turning the music off, leaving with the
 * back key, and starting the program again. GameRun stands for one program run, with its own
 * engine, front end and runner, and offers the player's actions as methods. Two such runs follow
 * each other in the test, and the preference store carries the music volume from the first to the
 * second.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/Need.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/input/Input.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "localization/EnglishTexts.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioPlayer.h"
#include "ui/scenes/RoundScene.h"
#include "ui/views/ModMenu.h"
#include "ui/views/UIGroup.h"
#include "ui/widgets/GToggle.h"

namespace tabby {
namespace {

// The game's scene, run headless as a program run would.
class GameRun {
public:
    GameRun() {
        _engine.SetFrontEnd(&_frontEnd);
        Scenes::Load("Game");
        _runner.Run(2);
    }
    // The front end is destroyed before the engine, being declared after it, so the engine must
    // let go of it here.
    ~GameRun() { _engine.SetFrontEnd(nullptr); }

    HeadlessRunner& Runner() { return _runner; }

    // Opens the settings on the main view stack and returns its music switch.
    GToggle* OpenSettings() {
        UIGroup& group = Need<ModMenu>("The test").Overlay({"UI/SettingDialog"});
        _runner.RunFor(0.5);
        // The overlay's group holds the settings view as its first item; the switch is then found
        // by its path inside that view.
        Node* view = group.Items().at(0).Instance.Get();
        return view->Find("SettingDialog/Music/Switch")->GetComponent<GToggle>();
    }

    void Tap(const Node* node) {
        Vec2 point = Camera::Main().WorldToScreenPoint(node->Position());
        // The ray must hit the switch or one of its children, so a view lying over it fails the
        // test. ASSERT_TRUE leaves only Tap, not the calling test, which goes on to its next
        // check.
        ASSERT_TRUE(EventSystem::Raycast(point)->IsChildOf(node)) << "the switch is on top";
        EventSystem::PointerDown(point);
        // Press and release fall into separate steps, so each is handled on its own. PressEscape
        // does the same with the key.
        _runner.Step();
        EventSystem::PointerUp(point);
        _runner.Step();
    }

    // Whether the desktop's question before leaving the game is up.
    bool AsksToQuit() {
        for (Node* root : _engine.Roots()) {
            // The question counts as up only if the overlay root has a QuitDialog; the root alone
            // is not enough.
            if (root->Name() == "PlatformOverlays" && root->Find("QuitDialog") != nullptr) {
                return true;
            }
        }
        return false;
    }

    void PressEscape() {
        Input::KeyDown(Input::BACK_KEY);
        _runner.Step();
        Input::KeyUp(Input::BACK_KEY);
        _runner.Step();
    }

private:
    Engine _engine;
    HeadlessFrontEnd _frontEnd;
    HeadlessRunner _runner{_engine};
};

TEST(SettingsFlowTest, MusicSwitchedOffInTheSettingsStaysOffAfterARestart) {
    Screen::SetSize(1080, 1920);
    auto previous = AudioDevice::Install(std::make_unique<SilentAudio>());
    // Without a stored value the music starts at its default volume, so the switch is on whatever
    // earlier tests have saved.
    PreferenceStore::Default().DeleteKey("MusicVol");
    RegisterRoundScene();
    {
        GameRun run;
        GToggle* music = run.OpenSettings();
        ASSERT_TRUE(music->IsOn());
        run.Tap(music->GetNode());
        EXPECT_FALSE(music->IsOn());
        EXPECT_FLOAT_EQ(AudioManager::Ins()->MusicPlayer->Vol(), 0);
        // Watching the switch's node tells whether the view was really destroyed, since hiding it
        // would leave the handle true.
        Weak<Node> view(music->GetNode());
        // One press does one thing: the first closes the open view, and only the second, with no
        // view left, brings up the question.
        run.PressEscape();
        EXPECT_TRUE(ModMenu::Ins()->Pages.empty());
        EXPECT_FALSE(view) << "the back key closed and destroyed the settings";
        EXPECT_FALSE(run.AsksToQuit()) << "the press that closed a view does not also leave";
        run.PressEscape();
        EXPECT_TRUE(run.AsksToQuit()) << "with no view open, the back key asks to leave";
    }
    {
        GameRun again;
        // The volume is read before the settings are opened, so the 0 comes from the start of the
        // scene and not from the dialog.
        EXPECT_FLOAT_EQ(AudioManager::Ins()->MusicPlayer->Vol(), 0);
        EXPECT_FALSE(again.OpenSettings()->IsOn());
    }
    AudioDevice::Install(std::move(previous));
    UnloadTexts();
}

}  // namespace
}  // namespace tabby
