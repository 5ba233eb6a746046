/*
 * Covers the way from a sound path to a played sound: loading a clip, playing it through an
 * AudioSource on the canvas, and reading the silent device's history. Volume, mute and loop are
 * set on the source and show up in the recorded entries.
 */
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudio.h"

namespace tabby {
namespace {

class AudioTest : public SceneFixture {
protected:
    AudioTest() {
        // Installing comes first because the pointer taken next must belong to the device that the
        // source will play on.
        AudioDevice::Install(nullptr);
        silent = SilentAudio::Current();
        source = canvas->AddComponent<AudioSource>();
    }
    SilentAudio* silent = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, EveryClipTheGamePlaysIsSynthesisedAndFoundByPath) {
    for (const char* path :
         {"Audio/begin", "Audio/btndown", "Audio/closeDialog", "Audio/comboMerge",
          "Audio/flashMerge", "Audio/getGem", "Audio/getGift", "Audio/levelUpgrade", "Audio/merge",
          "Audio/moveBlock", "Audio/relive", "Audio/tool1", "Audio/tool2", "Audio/tool3",
          "Audio/upgrade", "Audio/gameOver", "Audio/music"}) {
        auto clip = AudioClip::Load(path);
        // This is fatal because the clip is dereferenced on the next lines.
        ASSERT_TRUE(clip.has_value()) << path;
        EXPECT_GT(clip->asset->Bytes().size(), 1000u) << path;
        EXPECT_EQ(clip->asset->Bytes().substr(0, 4), "RIFF") << path;
    }
    EXPECT_FALSE(AudioClip::Load("Audio/noSuchSound").has_value());
}

TEST_F(AudioTest, TheSilentDeviceRecordsWhatWasPlayedAndAtWhatVolume) {
    auto clip = AudioClip::Load("Audio/moveBlock");
    ASSERT_TRUE(clip);
    source->SetVolume(0.5f);
    source->PlayOneShot(*clip, 0.5f);
    source->SetMute(true);
    source->PlayOneShot(*clip);
    EXPECT_TRUE(silent->WasPlayed("Audio/moveBlock"));
    // Muting does not drop a shot, so both calls count. The first is recorded at 0.5 * 0.5 = 0.25.
    ASSERT_EQ(silent->History().size(), 2u);
    EXPECT_FLOAT_EQ(silent->History()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(silent->History()[1].volume, 0);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);  // muting keeps the volume
}

TEST_F(AudioTest, ALoopingClipPlaysUntilStoppedOrDisabled) {
    source->SetClip(AudioClip::Load("Audio/music"));
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Playing starts again so that the next check sees the deactivated canvas end it, not the
    // earlier Stop.
    source->Play();
    canvas->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(silent->History().back().loop);
}

}  // namespace
}  // namespace tabby
