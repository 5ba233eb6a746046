#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Coord.h"
#include "core/TipBar.h"

namespace tabby {

// A board to lay out in a fresh round and the moves to make on it: how rule
// faults are found and reproduced. Its JSON form:
//
//   {"seed": 1,                          the shared generator's seed (optional, 1)
//    "board": [{"kind": 1, "length": 3, "head": [0, 0], "gem": false}, ...],
//    "score": 0, "relives": 0,           (optional, 0)
//    "preview": [{"pos": 0, "length": 1}],  the next rising row (optional: the round's own)
//    "tools": [1, 0, 0], "exp": 0,      the profile's tools and experience
//                                        (optional: what the data directory holds)
//    "turns": [{"press": [2, 1], "release": [3, 1]}, {"tool": 2}, ...]}
//
// kind 1 to 5 are the plain cats, 6 the electric block; only plain blocks
// carry a gem. Blocks lie in rows 0 to 8 (a block in row 9 would already have
// ended the round) and may float: they fall in the first turn. A tool turn
// taps the tool's button: the tool is used and spent as the player's would be.
class Scenario {
public:
    struct BlockSpec {
        int kind = 1;
        int length = 1;
        Coord head;
        bool gem = false;
    };
    // A move, or a tool use when `tool` is 1 to 3.
    struct Turn {
        Coord press;
        Coord release;
        int tool = 0;
    };

    std::uint64_t seed = 1;
    std::vector<BlockSpec> board;
    int score = 0;
    int relives = 0;
    std::vector<TipBar> preview;
    std::optional<std::array<int, 3>> tools;
    std::optional<int> exp;
    std::vector<Turn> turns;

    // Throws std::runtime_error naming `source`, the member and what was expected.
    static Scenario Parse(const std::string& text, const std::string& source);
    static Scenario Load(const std::filesystem::path& file);
};

}  // namespace tabby
