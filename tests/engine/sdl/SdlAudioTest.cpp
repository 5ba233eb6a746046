#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/sdl/SdlAudio.h"

namespace tabby {
namespace {

// The mixer on SDL's silent output: it plays (and ends) sounds as a sound card
// would, without one.
class SdlAudioTest : public ::testing::Test {
protected:
    SdlAudioTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = SdlAudio::Open();
    }
    ~SdlAudioTest() override {
        audio.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, ClipsInTurnPlayAsOneSoundUntilStoppedAndAgainFromTheKeptJoin) {
    auto first = AudioClip::Load("Audio/music");
    auto second = AudioClip::Load("Audio/music2");
    ASSERT_TRUE(first && second);
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        AudioDevice::Voice voice = audio->PlayInTurn({*first, *second}, 0.5f);
        ASSERT_NE(voice, 0);
        EXPECT_TRUE(audio->IsPlaying(voice));
        audio->SetVolume(voice, 0.2f);
        audio->Stop(voice);
        EXPECT_FALSE(audio->IsPlaying(voice));
    }
    // A single clip still plays on its own, next to the joined one.
    AudioDevice::Voice one = audio->Play(*first, 1, false);
    AudioDevice::Voice turn = audio->PlayInTurn({*second, *first}, 1);
    EXPECT_NE(one, 0);
    EXPECT_NE(turn, 0);
    EXPECT_TRUE(audio->IsPlaying(one) && audio->IsPlaying(turn));
    EXPECT_EQ(audio->PlayInTurn({}, 1), 0) << "nothing to play";
}

}  // namespace
}  // namespace tabby
