#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    std::optional<std::string> language;
    // The first scene: "Game" (a round), or "Demo" (every kind of UI part).
    std::string scene = "Game";

    // Throws std::invalid_argument naming the bad option.
    static Options Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace tabby
