#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/InputRecording.h"

namespace tabby {

class Game;

// Whole rounds of the real scene "Game" without a window: played by the bot,
// or replayed from a recording. Each round that ends prints one line of JSON
// (see RoundWatcher::Result), and the run ends with a summary line:
//
//   {"rounds": 3, "seed": "42", "frames": 9000, "meanScore": 310.5, "bestScore": 420,
//    "meanLevel": 2.0, "bestLevel": 3, "meanTurns": 40.3, "seconds": 150.0}
//
// Frames are a fixed 1/60 s of game time; `fast` steps them at once instead of
// pacing them at real time, which changes nothing in what is played.
class HeadlessPlay {
public:
    struct BotSettings {
        int rounds = 1;
        std::uint64_t seed = 0;
        bool fast = false;
        // "Game" starts in a round; "Menu" where a player starts, with the
        // tutorial for a new one.
        std::string scene = "Game";
        // Where to save every pointer event of the run; saved even when the run fails.
        std::optional<std::filesystem::path> record;
    };

    // Seeds the shared generator with settings.seed. Throws std::runtime_error
    // when the round stops taking the bot's moves. Both runs throw
    // std::runtime_error when a round could not be saved.
    static void RunBot(const BotSettings& settings, std::ostream& out);
    // Seeds the shared generator with the recording's seed and delivers its
    // events at their frames.
    static void RunReplay(const InputRecording& recording, bool fast, std::ostream& out);
    // A headless run whose round cannot be kept is no good run: throws
    // std::runtime_error saying so, and what to do, when the last save failed.
    static void ThrowIfUnsaved(const Game& game);
};

}  // namespace tabby
