#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace tabby {

// Plays clips through the current audio device: one clip of its own (Play,
// looping or not) and any number of one-shots over it. Volume and mute apply to
// everything it plays, at once; muting does not change the volume.
class AudioSource : public Component {
public:
    const std::optional<AudioClip>& Clip() const { return _clip; }
    void SetClip(std::optional<AudioClip> clip) { _clip = std::move(clip); }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);

    // Restarts its own clip; nothing without one.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays the clips in turn, over and over, in place of its own clip.
    void PlayInTurn(const std::vector<AudioClip>& clips);
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
    // The sound at resource path `path` ("Audio/merge") once; nothing when there is none.
    void PlayOneShot(std::string_view path);

protected:
    void OnDisable() override;

private:
    struct Shot {
        AudioDevice::Voice voice;
        float scale;
    };
    float Effective(float scale) const { return _mute ? 0 : _volume * scale; }
    void Prune();

    std::optional<AudioClip> _clip;
    bool _loop = false;
    float _volume = 1;
    bool _mute = false;
    AudioDevice::Voice _voice = 0;
    std::vector<Shot> _shots;
};

}  // namespace tabby
