/*
 * Looks one slide ahead: each candidate is played out on a scratch copy, and what Resolve leaves
 * there is scored.
 */
#include "app/Planner.h"

#include <tuple>

namespace tabby {

bool Planner::Better(const Move& a, const Move& b) {
    // The smaller tuple wins, so rowsCleared is negated: two rows with top 7 give (-2, 7, w),
    // which beats one row with top 3, (-1, 3, w).
    return std::make_tuple(-a.rowsCleared, a.top, a.weight) <
           std::make_tuple(-b.rowsCleared, b.top, b.weight);
}

std::optional<Planner::Move> Planner::Best(const BoardModel& board) {
    std::optional<Move> best;
    int blocks = static_cast<int>(board.Pieces().size());
    for (int block = 0; block < blocks; ++block) {
        Coord head = board.Pieces()[static_cast<size_t>(block)].head;
        for (int x : board.Slides(block)) {
            BoardModel trial = board;
            trial.Slide(block, x);
            Move move{head, {x, head.y}, 0, 0, 0};
            move.rowsCleared = trial.Resolve();
            move.top = trial.Top();
            move.weight = trial.Weight();
            if (!best || Better(move, *best)) {
                best = move;
            }
        }
    }
    return best;
}

}  // namespace tabby
