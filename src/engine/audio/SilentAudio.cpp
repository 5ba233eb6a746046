/*
 * Stands in for a mixer by recording each request and handing out rising voice numbers. Only
 * looping voices go into a list, and being in that list is what counts as playing. Clearing the
 * history leaves the voices and their numbering as they were.
 */
#include "engine/audio/SilentAudio.h"

#include <algorithm>

namespace tabby {

AudioDevice::Voice SilentAudio::Play(const AudioClip& clip, float volume, bool loop) {
    _history.push_back({clip.path, volume, loop, {}});
    ++_last;
    if (loop) {
        _looping.push_back(_last);
    }
    return _last;
}

AudioDevice::Voice SilentAudio::PlayInTurn(const std::vector<AudioClip>& clips, float volume) {
    if (clips.empty()) {
        return 0;
    }
    Voice voice = Play(clips.front(), volume, true);
    for (size_t i = 1; i < clips.size(); ++i) {
        // Play has just added the last history entry, so the other names join it: clips a, b, c
        // give one entry for a, followed by b and c.
        _history.back().then.push_back(clips[i].path);
    }
    return voice;
}

void SilentAudio::Stop(Voice voice) {
    std::erase(_looping, voice);
}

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
