#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Singleton.h"

namespace tabby {

class AudioPlayer;

// The game's sound: background music, sound effects and voices, each on its own
// player with its own stored volume.
class AudioManager : public Singleton<AudioManager> {
public:
    // --- Scene-assigned ----------------------------------------------------
    AudioPlayer* MusicPlayer = nullptr;
    AudioPlayer* SfxPlayer = nullptr;
    AudioPlayer* VoicePlayer = nullptr;
    // Resource paths of the music tracks.
    std::vector<std::string> MusicList;
    // Whether the music was audible when a video started.
    bool musicIsOn = false;

    // The tracks of MusicList in turn, over and over, starting with one drawn
    // uniformly; nothing when the list is empty.
    void PlayRandomMusic();
    // Silences full-volume music for a video; quieter music is left as it is.
    void VideoPlayStart();
    // Brings back the music that VideoPlayStart silenced.
    void VideoPlayCancel();

    // Plays the sound at `path` on the sound-effect player of the scene's
    // manager. A scene without one (a tool's or a test's screen) plays nothing.
    static void PlaySfx(std::string_view path);

private:
    // Draws the first track. A generator of its own: the music is no part of a
    // round, so it leaves a seeded run's rows as they were.
    std::minstd_rand _musicDraw;
};

}  // namespace tabby
