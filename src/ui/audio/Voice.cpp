/*
 * Connects two toggles to the volumes of the effects and music players: Awake adds the click
 * handlers, and OnEnable refreshes the toggles from the players.
 */
#include "ui/audio/Voice.h"

#include "data/Need.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioPlayer.h"
#include "ui/widgets/GToggle.h"

namespace tabby {

namespace {

void Drive(GToggle* toggle, AudioPlayer* AudioManager::* player) {
    toggle->OnClick.Add([toggle, player] {
        // Flipped first, since the new state picks the volume: a player at 0.5 shows on, a click
        // sets it to 0, and the next click sets it to 1.
        toggle->SetIsOn(!toggle->IsOn());
        (Need<AudioManager>("The sound switches").*player)->SetVol(toggle->IsOn() ? 1.0f : 0.0f);
    });
}

void Show(GToggle* toggle, const AudioPlayer* player) {
    toggle->SetIsOn(player->Vol() > Voice::AUDIBLE_VOL);
}

}  // namespace

void Voice::Awake() {
    Drive(sfx, &AudioManager::SfxPlayer);
    Drive(music, &AudioManager::MusicPlayer);
}

void Voice::OnEnable() {
    AudioManager& audio = Need<AudioManager>("The sound switches");
    Show(sfx, audio.SfxPlayer);
    Show(music, audio.MusicPlayer);
}

}  // namespace tabby
