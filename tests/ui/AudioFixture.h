#pragma once

#include <memory>

#include "engine/SceneFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/store/PreferenceStore.h"
#include "ui/audio/AudioManager.h"
#include "ui/scenes/AudioParts.h"

namespace tabby::test {

// A scene with the game's AudioManager on the silent device, which records
// what was played. Restart() replaces the manager with a new one, as the next
// run of the program makes, which reads the volumes back from the store.
class AudioFixture : public SceneFixture {
protected:
    AudioFixture() {
        ForgetVolumes();
        _previousAudio = AudioDevice::Install(nullptr);
        audio = BuildAudioManager(nullptr);
    }
    ~AudioFixture() override {
        AudioDevice::Install(std::move(_previousAudio));
        ForgetVolumes();
    }

    void Restart() {
        Destroy(audio->GetNode());
        runner.Step();
        audio = BuildAudioManager(nullptr);
        silent().ClearHistory();
    }

    static void ForgetVolumes() {
        for (const char* key : {"MusicVol", "SfxVol", "VoiceVol"}) {
            PreferenceStore::Default().DeleteKey(key);
        }
    }

    static SilentAudio& silent() { return *SilentAudio::Current(); }

    AudioManager* audio = nullptr;

private:
    std::unique_ptr<AudioDevice> _previousAudio;
};

}  // namespace tabby::test
