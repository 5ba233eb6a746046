/*
 * Turns one component's volume, mute and loop settings into calls on the current audio device. It
 * holds one main voice, where 0 means none, and a list of one-shot voices with their own scales,
 * so that a later volume change reaches them too. One-shots that have ended are dropped only when
 * another one starts or the volume or mute changes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace tabby {

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    // Passing the unchanged flag pushes the new volume to the voices: at volume 0.5, a shot of
    // scale 0.5 gets 0.25, or 0 while muted.
    SetMute(_mute);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    AudioDevice& device = AudioDevice::Current();
    if (_voice != 0) {
        device.SetVolume(_voice, Effective(1));
    }
    Prune();
    for (const auto& shot : _shots) {
        device.SetVolume(shot.voice, Effective(shot.scale));
    }
}

void AudioSource::Play() {
    Stop();
    if (_clip) {
        _voice = AudioDevice::Current().Play(*_clip, Effective(1), _loop);
    }
}

void AudioSource::PlayInTurn(const std::vector<AudioClip>& clips) {
    Stop();
    _voice = AudioDevice::Current().PlayInTurn(clips, Effective(1));
}

void AudioSource::Stop() {
    if (_voice != 0) {
        AudioDevice::Current().Stop(_voice);
        _voice = 0;
    }
}

bool AudioSource::IsPlaying() const {
    return _voice != 0 && AudioDevice::Current().IsPlaying(_voice);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    Prune();
    if (AudioDevice::Voice voice =
            AudioDevice::Current().Play(clip, Effective(volumeScale), false)) {
        _shots.push_back({voice, volumeScale});
    }
}

void AudioSource::PlayOneShot(std::string_view path) {
    if (auto clip = AudioClip::Load(path)) {
        PlayOneShot(*clip);
    }
}

void AudioSource::Prune() {
    const AudioDevice& device = AudioDevice::Current();
    std::erase_if(_shots, [&](const Shot& s) { return !device.IsPlaying(s.voice); });
}

void AudioSource::OnDisable() {
    Stop();
    for (const auto& shot : _shots) {
        AudioDevice::Current().Stop(shot.voice);
    }
    _shots.clear();
}

}  // namespace tabby
