#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace tabby {

// Plays nothing and remembers what was played: for headless runs and tests.
// Looping voices play until stopped; others end at once.
class SilentAudio : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float volume = 1;
        bool loop = false;
    };

    Voice Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;

    const std::vector<Played>& History() const { return _history; }
    bool WasPlayed(const std::string& clip) const;
    void ClearHistory() { _history.clear(); }

    // The current device when it is the silent one, else nullptr.
    static SilentAudio* Current();

private:
    std::vector<Played> _history;
    std::vector<Voice> _looping;
    Voice _last = 0;
};

}  // namespace tabby
