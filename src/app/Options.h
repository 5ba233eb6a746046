#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "localization/LanguageEnum.h"

namespace tabby {

// The command line of tabbyrows.
struct Options {
    bool version = false;
    bool help = false;
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    // Shows the run in this language as if the player had chosen it.
    std::optional<LanguageEnum> language;
    // The first scene: "Menu" (the home board), "Game" (straight in a round),
    // or "Demo" (every kind of UI part). The bot's is "Game" unless given.
    std::string scene = "Menu";
    // Headless tools: the bot plays rounds, a recording replays, a scenario
    // runs moves on a board it describes.
    bool bot = false;
    int rounds = 1;
    bool fast = false;
    std::optional<std::string> record;
    std::optional<std::string> replay;
    std::optional<std::string> scenario;

    bool RunsTool() const { return bot || replay || scenario; }

    // Throws std::invalid_argument naming the bad option or combination.
    static Options Parse(const std::vector<std::string>& args);
    // The help text: every option the parser takes, with what it does.
    static std::string Usage();
};

}  // namespace tabby
