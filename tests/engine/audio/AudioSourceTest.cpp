/*
 * Plays sounds through an AudioSource on the canvas and reads back what the silent device
 * recorded. Each history entry keeps the clip path, the volume and the loop flag, so the tests
 * need no audible output.
 */
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudio.h"

namespace tabby {
namespace {

class AudioSourceTest : public SceneFixture {
protected:
    AudioSourceTest() {
        // The device is installed before its pointer is fetched, so that silent refers to the one
        // in use. The tests count history entries from zero.
        AudioDevice::Install(nullptr);
        silent = SilentAudio::Current();
        source = canvas->AddComponent<AudioSource>();
    }
    SilentAudio* silent = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, TheSilentDeviceRecordsWhatWasPlayedAndAtWhatVolume) {
    auto clip = AudioClip::Load("Audio/moveBlock");
    ASSERT_TRUE(clip);
    source->SetVolume(0.5f);
    source->PlayOneShot(*clip, 0.5f);
    source->SetMute(true);
    source->PlayOneShot(*clip);
    EXPECT_TRUE(silent->WasPlayed("Audio/moveBlock"));
    ASSERT_EQ(silent->History().size(), 2u);
    // Source volume and shot volume multiply: 0.5 * 0.5 = 0.25. The muted shot is still recorded,
    // with volume 0.
    EXPECT_FLOAT_EQ(silent->History()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(silent->History()[1].volume, 0);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);  // muting keeps the volume
}

TEST_F(AudioSourceTest, AOneShotByPathPlaysThatSoundAndAnUnknownPathNothing) {
    source->SetVolume(0.5f);
    source->PlayOneShot("Audio/merge");
    source->PlayOneShot("Audio/noSuchSound");
    // The unknown path must leave no entry, not even a silent one.
    ASSERT_EQ(silent->History().size(), 1u);
    EXPECT_EQ(silent->History()[0].clip, "Audio/merge");
    EXPECT_FLOAT_EQ(silent->History()[0].volume, 0.5f);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysUntilStoppedOrDisabled) {
    source->SetClip(AudioClip::Load("Audio/music"));
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // The source sits on the canvas node, so deactivating that node disables it.
    canvas->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(silent->History().back().loop);
}

}  // namespace
}  // namespace tabby
