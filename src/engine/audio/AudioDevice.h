#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace tabby {

// What plays sounds: the SDL mixer, or the silent recording device. Voices are
// numbered from 1; a voice that ended or was stopped no longer plays.
class AudioDevice {
public:
    using Voice = int;

    virtual ~AudioDevice() = default;
    // Starts the clip at `volume` (0 to 1); 0 when it cannot play.
    virtual Voice Play(const AudioClip& clip, float volume, bool loop) = 0;
    // Plays the clips one after the other and the first again after the last,
    // each starting on the sample after the one before ends; 0 when none can play.
    virtual Voice PlayInTurn(const std::vector<AudioClip>& clips, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;

    // The device sounds go to; the silent recording device until a front end
    // installs its own.
    static AudioDevice& Current();
    // Installs `device` (nullptr: a new silent one) and returns the old one.
    static std::unique_ptr<AudioDevice> Install(std::unique_ptr<AudioDevice> device);
};

}  // namespace tabby
