#pragma once

#include <vector>

#include "core/Coord.h"
#include "data/ToolType.h"

namespace tabby {

// What one tool did to the board, as the round applied it.
struct ToolUse {
    // A block as it lay on the board.
    struct Piece {
        int kind = 0;
        int length = 0;
        Coord head;
        bool gem = false;
        friend bool operator==(const Piece&, const Piece&) = default;
    };

    ToolType tool = ToolType::Tool1;
    // The blocks that left the board, in the order the tool took them.
    std::vector<Piece> removed;
    // The blocks the tool put on the board (the bell's pieces), left to right.
    std::vector<Piece> added;
};

}  // namespace tabby
