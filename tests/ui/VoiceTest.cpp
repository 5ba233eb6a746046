/*
 * Checks that the two sound switches follow the players' volumes when the panel is shown and set
 * them when pressed. Stored volumes reach the players through Restart(), and BuildPanel() then
 * shows a new panel that reads them. The tests compare the switches, the players, the preference
 * store and the recorded clips.
 */
#include "ui/AudioFixture.h"
#include "ui/audio/AudioPlayer.h"
#include "ui/audio/Voice.h"
#include "ui/widgets/GToggle.h"

namespace tabby::test {
namespace {

// The settings panel's two sound switches, each an on and an off picture.
class VoiceTest : public AudioFixture {
protected:
    // The panel stays inactive until Voice knows both switches, because it reads the volumes into
    // them as it is shown.
    void BuildPanel() {
        panel = canvas->AddChild("Settings");
        panel->SetActive(false);
        auto* voice = panel->AddComponent<Voice>();
        voice->sfx = sfx = Switch("Sfx", {-200, 0});
        voice->music = music = Switch("Music", {200, 0});
        panel->SetActive(true);
    }
    GToggle* Switch(const char* name, Vec2 at) {
        Node* node = Box(panel, name, at, {160, 80});
        auto* toggle = node->AddComponent<GToggle>();
        toggle->OnImg = Box(node, "On", {}, {160, 80});
        toggle->OffImg = Box(node, "Off", {}, {160, 80});
        return toggle;
    }
    void Press(GToggle* toggle) {
        // The panel sits at the canvas centre, so a switch's own position is also its canvas
        // position.
        EventSystem::PointerDown(At(toggle->GetNode()->AnchoredPosition()));
        EventSystem::PointerUp(At(toggle->GetNode()->AnchoredPosition()));
    }

    Node* panel = nullptr;
    GToggle* sfx = nullptr;
    GToggle* music = nullptr;
};

TEST_F(VoiceTest, SwitchesShowOnForAStoredVolumeAboveOneTenth) {
    struct Case {
        float stored;
        bool on;
    };
    // The limit itself counts as off: 0.1 gives off and 0.11 gives on.
    for (auto [stored, on] :
         {Case{0.5f, true}, Case{0.1f, false}, Case{0, false}, Case{0.11f, true}, Case{1, true}}) {
        PreferenceStore::Default().SetFloat("SfxVol", stored);
        // Music gets the complement, so swapped switches would be noticed: with 0.1 stored for
        // effects, music has 0.9 and is on.
        PreferenceStore::Default().SetFloat("MusicVol", 1 - stored);
        // The players have to start again after the store is written in order to pick up the new
        // volumes.
        Restart();
        BuildPanel();
        EXPECT_EQ(sfx->IsOn(), on) << stored;
        EXPECT_NE(sfx->OffImg->ActiveSelf(), on) << stored;
        EXPECT_EQ(music->IsOn(), 1 - stored > Voice::AUDIBLE_VOL) << stored;
        // Removes the panel, so the next round does not build a second one over it.
        Destroy(panel);
    }
}

TEST_F(VoiceTest, ShowingThePanelAgainReadsTheVolumesAgain) {
    BuildPanel();
    EXPECT_TRUE(sfx->IsOn());
    panel->SetActive(false);
    // Below the limit of 0.1 but not silent, so the switch must go off because of the limit and
    // not because of a zero.
    audio->SfxPlayer->SetVol(0.05f);
    panel->SetActive(true);
    EXPECT_FALSE(sfx->IsOn());
    EXPECT_TRUE(music->IsOn());
}

TEST_F(VoiceTest, PressingASwitchTurnsOnlyItsPlayerFullyOnOrOff) {
    PreferenceStore::Default().SetFloat("SfxVol", 0);
    Restart();
    BuildPanel();
    // At volume 0 the clip is not even recorded, which makes the same call after the press a real
    // proof.
    AudioManager::PlaySfx("Audio/merge");
    EXPECT_TRUE(silent().History().empty());

    Press(sfx);
    EXPECT_TRUE(sfx->IsOn());
    EXPECT_FLOAT_EQ(audio->SfxPlayer->Vol(), 1);
    EXPECT_FLOAT_EQ(PreferenceStore::Default().GetFloat("SfxVol"), 1);
    AudioManager::PlaySfx("Audio/merge");
    EXPECT_TRUE(silent().WasPlayed("Audio/merge"));

    // Music starts on, so the first press takes it to 0 and the second to 1, while the effects
    // volume stays at 1.
    Press(music);
    EXPECT_FALSE(music->IsOn());
    EXPECT_FLOAT_EQ(audio->MusicPlayer->Vol(), 0);
    EXPECT_FLOAT_EQ(audio->SfxPlayer->Vol(), 1);
    Press(music);
    EXPECT_FLOAT_EQ(audio->MusicPlayer->Vol(), 1);
}

// Shows that a press does not flip the toggle by itself: the state changes only when a listener
// sets it, as Voice does.
TEST_F(VoiceTest, AToggleNobodyListensToKeepsItsState) {
    panel = canvas->AddChild("Panel");
    GToggle* alone = Switch("Alone", {});
    alone->SetIsOn(true);
    Press(alone);
    EXPECT_TRUE(alone->IsOn());
    EXPECT_FALSE(alone->OffImg->ActiveSelf());
}

}  // namespace
}  // namespace tabby::test
