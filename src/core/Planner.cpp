/*
 * Finds the best slide by playing each one on a copy of the board. Best tries every block from its
 * head cell, Resolve runs falls and clearings until nothing clears, and Better compares the
 * outcomes.
 */
#include "core/Planner.h"

#include <tuple>

#include "core/BoardRules.h"

namespace tabby {

// More rows win first, then a lower top, then less weight: 2 rows with top 6 beat 1 row with top
// 2. On a tie the earlier move stays.
bool Planner::Better(const Move& a, const Move& b) {
    return std::make_tuple(-a.rowsCleared, a.top, a.weight) <
           std::make_tuple(-b.rowsCleared, b.top, b.weight);
}

int Planner::Resolve(BoardRules& rules) {
    int rows = 0;
    for (;;) {
        rules.FallAll();
        BoardRules::Clearing clearing = rules.ClearFullRows();
        if (clearing.Empty()) {
            return rows;
        }
        rows += clearing.rows;
    }
}

// Higher cells weigh more: cells in rows 0 and 3 give 1 + 4 = 5.
int Planner::Weight(const GridStateContainer& board) {
    int weight = 0;
    for (int y = 0; y < GridStateContainer::HEIGHT; ++y) {
        for (int x = 0; x < GridStateContainer::WIDTH; ++x) {
            weight += board.GetState({x, y}).IsUse ? y + 1 : 0;
        }
    }
    return weight;
}

std::optional<Planner::Move> Planner::Best(const GridStateContainer& board) {
    GridStateContainer trial = board;
    BoardRules rules(trial);
    // Whether the trial table holds a tried move and wants the board back.
    bool tried = false;
    std::optional<Move> best;
    for (int x = 0; x < GridStateContainer::WIDTH; ++x) {
        for (int y = 0; y < GridStateContainer::HEIGHT; ++y) {
            Coord head{x, y};
            const GridState& cell = board.GetState(head);
            if (cell.BlockPart != 1 || cell.OwnBlock.Get() == nullptr) {
                continue;
            }
            // Slides reads the trial table, so the last tried move must be undone before asking
            // about the next block.
            if (tried) {
                trial = board;
                tried = false;
            }
            for (int to : rules.Slides(head)) {
                if (tried) {
                    trial = board;
                }
                tried = true;
                Move move{head, {to, y}, 0, 0, 0};
                rules.Slide(head, move.to);
                move.rowsCleared = Resolve(rules);
                move.top = rules.TopPos();
                move.weight = Weight(trial);
                if (!best || Better(move, *best)) {
                    best = move;
                }
            }
        }
    }
    return best;
}

}  // namespace tabby
