#include "ui/audio/AudioManager.h"

#include "engine/base/Random.h"
#include "ui/audio/AudioPlayer.h"

namespace tabby {

void AudioManager::PlayRandomMusic() {
    if (MusicList.empty()) {
        return;
    }
    int last = static_cast<int>(MusicList.size()) - 1;
    MusicPlayer->Play(MusicList[static_cast<size_t>(Random::Int(0, last))]);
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
