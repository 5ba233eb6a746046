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
        // For clips played in turn: the ones that follow `clip`.
        std::vector<std::string> then;
    };

    Voice Play(const AudioClip& clip, float volume, bool loop) override;
    // Remembered as one looping voice of the first clip followed by the others.
    Voice PlayInTurn(const std::vector<AudioClip>& clips, float volume) override;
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
