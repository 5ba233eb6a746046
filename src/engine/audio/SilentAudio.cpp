/*
 * Records what is played and hands out rising voice numbers. Only looping voices are remembered as
 * playing, until Stop removes them.
 */
#include "engine/audio/SilentAudio.h"

#include <algorithm>

namespace tabby {

AudioDevice::Voice SilentAudio::Play(const AudioClip& clip, float volume, bool loop) {
    _history.push_back({clip.path, volume, loop});
    // Counted up before use, so the first voice is 1 and 0 keeps its meaning of no voice.
    ++_last;
    if (loop) {
        _looping.push_back(_last);
    }
    return _last;
}

void SilentAudio::Stop(Voice voice) {
    std::erase(_looping, voice);
}

// The history keeps the volume each sound started with.
void SilentAudio::SetVolume(Voice /*voice*/, float /*volume*/) {}

bool SilentAudio::IsPlaying(Voice voice) const {
    return std::find(_looping.begin(), _looping.end(), voice) != _looping.end();
}

bool SilentAudio::WasPlayed(const std::string& clip) const {
    return std::any_of(_history.begin(), _history.end(),
                       [&](const Played& p) { return p.clip == clip; });
}

SilentAudio* SilentAudio::Current() {
    return dynamic_cast<SilentAudio*>(&AudioDevice::Current());
}

}  // namespace tabby
