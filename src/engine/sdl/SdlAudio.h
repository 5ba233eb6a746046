#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace tabby {

// Plays clips through SDL_mixer on the default output device.
class SdlAudio : public AudioDevice {
public:
    static constexpr int CHANNELS = 32;

    // Opens the output device; throws SetupError when there is none. The game
    // can go on silent: callers catch it and log it.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    Voice Play(const AudioClip& clip, float volume, bool loop) override;
    // The clips joined into one looping sound, so that no gap opens between them.
    Voice PlayInTurn(const std::vector<AudioClip>& clips, float volume) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;

private:
    SdlAudio() = default;
    // The clip decoded for the mixer, kept for later calls; nullptr when it cannot be.
    Mix_Chunk* Chunk(const AudioClip& clip);
    // Starts a kept chunk on a free channel; 0 when there is none.
    Voice Start(Mix_Chunk* chunk, float volume, bool loop);
    // The channel playing the voice, or -1.
    int Channel(Voice voice) const;

    std::map<std::string, Mix_Chunk*> _chunks;
    Voice _channelVoice[CHANNELS] = {};
    Voice _last = 0;
};

}  // namespace tabby
