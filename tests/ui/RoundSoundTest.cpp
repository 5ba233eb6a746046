/*
 * Checks that the round's music and sound effects start at the volumes kept in the preference
 * store. FirstSecond stores two volumes, runs the scene for one simulated second and returns the
 * silent device's history, which the test reads in playing order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/store/PreferenceStore.h"
#include "ui/audio/AudioManager.h"
#include "ui/scenes/RoundScene.h"

namespace tabby {
namespace {

// What the scene "Game" plays in its first second, with the volumes stored.
std::vector<SilentAudio::Played> FirstSecond(float musicVol, float sfxVol) {
    // The volumes must be stored before the scene loads, since the scene is given them in no other
    // way.
    PreferenceStore::Default().SetFloat("MusicVol", musicVol);
    PreferenceStore::Default().SetFloat("SfxVol", sfxVol);
    auto previous = AudioDevice::Install(nullptr);
    std::vector<SilentAudio::Played> played;
    {
        // The inner block ends the engine's life before the previous audio device is put back, so
        // the scene never plays on that device.
        Engine engine;
        HeadlessFrontEnd frontEnd;
        engine.SetFrontEnd(&frontEnd);
        RegisterRoundScene();
        Scenes::Load("Game");
        EXPECT_NE(AudioManager::Ins(), nullptr);
        HeadlessRunner(engine).RunFor(1);
        // The history is copied out while the silent device is still the current one.
        played = SilentAudio::Current()->History();
        engine.SetFrontEnd(nullptr);
    }
    AudioDevice::Install(std::move(previous));
    return played;
}

TEST(RoundSoundTest, TheRoundStartsTheMusicAndSoundsAtTheStoredVolumes) {
    Screen::SetSize(1080, 1920);
    std::vector<SilentAudio::Played> played = FirstSecond(0.5f, 0.25f);
    ASSERT_GE(played.size(), 2u);
    // Both tracks, in turn, starting with either.
    ASSERT_EQ(played[0].then.size(), 1u);
    // Comparing sets leaves the order open: either track may come first as long as the other one
    // follows it.
    EXPECT_EQ((std::set<std::string>{played[0].clip, played[0].then[0]}),
              (std::set<std::string>{"Audio/music", "Audio/music2"}));
    EXPECT_TRUE(played[0].loop);
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    // The opening sound comes second in the history and carries the effects volume, 0.25, not the
    // music's 0.5.
    EXPECT_EQ(played[1].clip, "Audio/begin");
    EXPECT_FLOAT_EQ(played[1].volume, 0.25f);

    // At volume 0 a clip is not started at all; one played silently would still appear in the
    // history.
    played = FirstSecond(0, 0);
    EXPECT_TRUE(played.empty());
}

}  // namespace
}  // namespace tabby
