#pragma once

#include <optional>

#include "app/BoardModel.h"
#include "core/Coord.h"

namespace tabby {

// The bot's choice of move: it tries every slide of every block on a copy of
// the board and takes the one that clears the most rows, then the one that
// leaves the lowest board (the highest used row, then the weight of the used
// cells), then the first found.
class Planner {
public:
    struct Move {
        // Head cell of the block before and after the slide.
        Coord from;
        Coord to;
        int rowsCleared = 0;
        int top = 0;
        int weight = 0;
    };

    // Nothing when no block can move.
    static std::optional<Move> Best(const BoardModel& board);

private:
    static bool Better(const Move& a, const Move& b);
};

}  // namespace tabby
