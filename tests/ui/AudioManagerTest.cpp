/*
 * Drives the audio manager through its volumes, one-shot effects, track list and video pauses, and
 * judges it by what reaches the silent device. Each sound that starts leaves an entry in
 * silent().History() with its clip, volume and loop flag, so an unchanged count means nothing
 * played. Volumes pass through PreferenceStore: a test stores or sets one, calls Restart(), then
 * reads it back from the player.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "ui/AudioFixture.h"
#include "ui/audio/AudioPlayer.h"

namespace tabby::test {
namespace {

using AudioManagerTest = AudioFixture;

// Pointers to members rather than players, so the loops reach whichever players the current
// manager holds after Restart().
AudioPlayer* AudioManager::* const PLAYERS[] = {
    &AudioManager::MusicPlayer, &AudioManager::SfxPlayer, &AudioManager::VoicePlayer};
const char* const KEYS[] = {"MusicVol", "SfxVol", "VoiceVol"};

TEST_F(AudioManagerTest, AStoredVolumeOfZeroPlaysNothingNotEvenOneShots) {
    for (const char* key : KEYS) {
        PreferenceStore::Default().SetFloat(key, 0);
    }
    Restart();
    for (auto player : PLAYERS) {
        EXPECT_FLOAT_EQ((audio->*player)->Vol(), 0);
        (audio->*player)->Play("Audio/merge");
    }
    AudioManager::PlaySfx("Audio/merge");
    audio->PlayRandomMusic();
    EXPECT_TRUE(silent().History().empty());
    EXPECT_FALSE(audio->MusicPlayer->Source()->IsPlaying());

    // Raising the volume is enough to be heard again, with no restart. A history of exactly one
    // also shows that the calls made at volume zero were dropped, not kept for later.
    audio->SfxPlayer->SetVol(1);
    AudioManager::PlaySfx("Audio/merge");
    ASSERT_EQ(silent().History().size(), 1u);
    EXPECT_FLOAT_EQ(silent().History()[0].volume, 1);
}

TEST_F(AudioManagerTest, VolumesSurviveARestartEachUnderItsOwnKey) {
    EXPECT_FLOAT_EQ(audio->MusicPlayer->Vol(), 1);  // nothing stored yet
    // Three different values, so that two players sharing or swapping a key would show. The 0 also
    // has to come back as 0 and not as the default of 1, which a missing value gives.
    audio->MusicPlayer->SetVol(0.25f);
    audio->SfxPlayer->SetVol(0);
    audio->VoicePlayer->SetVol(0.75f);
    Restart();
    EXPECT_FLOAT_EQ(audio->MusicPlayer->Vol(), 0.25f);
    EXPECT_FLOAT_EQ(audio->SfxPlayer->Vol(), 0);
    EXPECT_FLOAT_EQ(audio->VoicePlayer->Vol(), 0.75f);
    // The player's own volume and that of its source are separate readings; the restored value has
    // to reach both.
    EXPECT_FLOAT_EQ(audio->MusicPlayer->Source()->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(PreferenceStore::Default().GetFloat("VoiceVol"), 0.75f);

    audio->PlayRandomMusic();
    ASSERT_EQ(silent().History().size(), 1u);
    EXPECT_FLOAT_EQ(silent().History()[0].volume, 0.25f);
}

TEST_F(AudioManagerTest, AStoredValueThatIsNoVolumeReadsAsTheDefault) {
    // One value above the range and one below it. Both give 1, so -0.5 is not clamped to the
    // nearer end, 0.
    for (float stored : {7.0f, -0.5f}) {
        PreferenceStore::Default().SetFloat("SfxVol", stored);
        Restart();
        EXPECT_FLOAT_EQ(audio->SfxPlayer->Vol(), 1) << stored;
    }
    PreferenceStore::Default().SetString("SfxVol", "loud");
    Restart();
    EXPECT_FLOAT_EQ(audio->SfxPlayer->Vol(), 1);
}

TEST_F(AudioManagerTest, EffectsPlayOverEachOtherAtThePlayersVolume) {
    audio->SfxPlayer->SetVol(0.4f);
    AudioManager::PlaySfx("Audio/merge");
    AudioManager::PlaySfx("Audio/getGem");
    AudioManager::PlaySfx("Audio/noSuchSound");
    // Three calls but two entries: a clip that does not exist leaves none, and does not disturb
    // the sounds before it.
    ASSERT_EQ(silent().History().size(), 2u);
    EXPECT_EQ(silent().History()[1].clip, "Audio/getGem");
    for (const SilentAudio::Played& played : silent().History()) {
        EXPECT_FLOAT_EQ(played.volume, 0.4f);
        EXPECT_FALSE(played.loop);
    }
}

TEST_F(AudioManagerTest, MusicPlaysTheTracksInTurnFromOneDrawnFromTheList) {
    audio->MusicList = {"Audio/music", "Audio/begin", "Audio/noSuchTrack", "Audio/merge"};
    // The three rotations of the list without its missing track. A draw of "Audio/merge", the last
    // one, wraps round to music and then begin.
    const std::vector<std::vector<std::string>> turns = {
        {"Audio/music", "Audio/begin", "Audio/merge"},
        {"Audio/begin", "Audio/merge", "Audio/music"},
        {"Audio/merge", "Audio/music", "Audio/begin"}};
    std::set<std::string> firsts;
    // Enough draws for each track to come first at least once: with even odds among three, 40
    // draws miss one of them about three times in ten million.
    for (int i = 0; i < 40; ++i) {
        audio->PlayRandomMusic();
        EXPECT_TRUE(audio->MusicPlayer->Source()->IsPlaying());
        const SilentAudio::Played& played = silent().History().back();
        EXPECT_TRUE(played.loop);
        std::vector<std::string> turn{played.clip};
        turn.insert(turn.end(), played.then.begin(), played.then.end());
        // A missing track drops out; the others keep the list's order.
        EXPECT_NE(std::find(turns.begin(), turns.end(), turn), turns.end()) << played.clip;
        firsts.insert(played.clip);
    }
    EXPECT_EQ(silent().History().size(), 40u);
    EXPECT_EQ(firsts, (std::set<std::string>{"Audio/music", "Audio/begin", "Audio/merge"}));

    audio->MusicList.clear();
    audio->PlayRandomMusic();
    EXPECT_EQ(silent().History().size(), 40u);
}

TEST_F(AudioManagerTest, MutingTheMusicForAnAdvertisementKeepsItsStoredVolume) {
    audio->PlayRandomMusic();
    audio->MusicPlayer->Source()->SetMute(true);
    EXPECT_FLOAT_EQ(audio->MusicPlayer->Vol(), 1);
    // The -1 is the fallback for a missing key, so getting it back shows that neither playing nor
    // muting wrote a volume.
    EXPECT_FLOAT_EQ(PreferenceStore::Default().GetFloat("MusicVol", -1), -1);
}

TEST_F(AudioManagerTest, AVideoSilencesOnlyFullVolumeMusicAndCancellingBringsItBack) {
    struct Case {
        float volume;
        float duringVideo;
        bool musicIsOn;
        float afterCancel;
        size_t tracksStarted;
    };
    // Full volume drops to 0 for the video, and cancelling restores 1 and starts one track. At 0.5
    // nothing changes and no track starts. Both cases run on the same manager, so the history is
    // cleared after SetVol to count only what the video calls start.
    for (auto [volume, duringVideo, musicIsOn, afterCancel, tracksStarted] :
         {Case{1, 0, true, 1, 1}, Case{0.5f, 0.5f, false, 0.5f, 0}}) {
        audio->MusicPlayer->SetVol(volume);
        silent().ClearHistory();
        audio->VideoPlayStart();
        EXPECT_FLOAT_EQ(audio->MusicPlayer->Vol(), duringVideo) << volume;
        EXPECT_EQ(audio->musicIsOn, musicIsOn) << volume;
        audio->VideoPlayCancel();
        EXPECT_FLOAT_EQ(audio->MusicPlayer->Vol(), afterCancel) << volume;
        EXPECT_EQ(silent().History().size(), tracksStarted) << volume;
    }
}

TEST(AudioManagerWithoutSceneTest, EffectsWithoutAManagerPlayNothing) {
    // The device installed before is held here and put back at the end, so that this test leaves
    // the global device as it found it.
    auto previous = AudioDevice::Install(nullptr);
    AudioManager::PlaySfx("Audio/merge");
    EXPECT_TRUE(SilentAudio::Current()->History().empty());
    AudioDevice::Install(std::move(previous));
}

}  // namespace
}  // namespace tabby::test
