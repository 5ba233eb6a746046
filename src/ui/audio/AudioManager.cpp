/*
 * Starts background music at a random track, silences it around a video and restarts it
 * afterwards, and forwards sound effects to their player.
 */
#include "ui/audio/AudioManager.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "ui/audio/AudioPlayer.h"

namespace tabby {

void AudioManager::PlayRandomMusic() {
    // With an empty list, size() - 1 would wrap around to a huge bound.
    if (MusicList.empty()) {
        return;
    }
    std::uniform_int_distribution<size_t> draw(0, MusicList.size() - 1);
    const size_t first = draw(_musicDraw);
    std::vector<AudioClip> tracks;
    for (size_t i = 0; i < MusicList.size(); ++i) {
        // Wraps past the end: three tracks starting at 2 play as 2, 0, 1. Tracks that fail to load
        // are left out.
        if (auto track = AudioClip::Load(MusicList[(first + i) % MusicList.size()])) {
            tracks.push_back(std::move(*track));
        }
    }
    MusicPlayer->PlayInTurn(tracks);
}

void AudioManager::VideoPlayStart() {
    if (MusicPlayer->Vol() < 1) {
        musicIsOn = false;
        return;
    }
    musicIsOn = true;
    MusicPlayer->SetVol(0);
}

void AudioManager::VideoPlayCancel() {
    if (!musicIsOn) {
        return;
    }
    MusicPlayer->SetVol(1);
    PlayRandomMusic();
}

void AudioManager::PlaySfx(std::string_view path) {
    if (AudioManager* manager = Ins()) {
        manager->SfxPlayer->Play(path);
    }
}

}  // namespace tabby
