#pragma once

#include <optional>

#include "core/Coord.h"
#include "core/GridStateContainer.h"

namespace tabby {

class BoardRules;

// The bot's choice of move: it tries every slide of every block on a copy of
// the board's cell table, resolved by the board's own rules, and takes the
// one that clears the most rows, then the one that leaves the lowest board
// (the highest used row, then the weight of the used cells), then the first
// found, blocks taken column by column.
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
    static std::optional<Move> Best(const GridStateContainer& board);

private:
    static bool Better(const Move& a, const Move& b);
    // Falls and clears until nothing changes, as a turn resolves before new
    // rows rise. Returns the rows cleared.
    static int Resolve(BoardRules& rules);
    // The sum over used cells of their row + 1: lower boards weigh less.
    static int Weight(const GridStateContainer& board);
};

}  // namespace tabby
