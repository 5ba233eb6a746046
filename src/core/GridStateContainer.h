#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/Coord.h"
#include "core/GridState.h"

namespace tabby {

// The cell-state table of the 8 x 10 board, and the board's sizes. Its 80
// states live as long as the table and are never replaced, so references to
// them stay valid. A copy is a separate table naming the same blocks: the bot
// tries moves on one.
class GridStateContainer {
public:
    static constexpr int WIDTH = 8;
    static constexpr int HEIGHT = 10;
    // A used cell in the top row ends the round.
    static constexpr int TOP_ROW = HEIGHT - 1;
    // One fall goes down this many rows at most.
    static constexpr int MAX_FALL = 8;

    GridStateContainer() = default;
    GridStateContainer(const GridStateContainer&) = default;
    // Writes only the cells that differ: copying a cell's owner handle costs
    // far more than comparing it, and the bot copies a board back after
    // every move it tries.
    GridStateContainer& operator=(const GridStateContainer& other);

    // The 10 states of column x, element y being cell (x, y).
    std::array<GridState*, HEIGHT> operator[](int x);
    // Throws std::out_of_range for a cell outside the board.
    GridState& GetState(Coord coord) {
        return const_cast<GridState&>(std::as_const(*this).GetState(coord));
    }
    // Inline: the rules and the bot's planner read cells in their inner loops.
    const GridState& GetState(Coord coord) const {
        if (!Contains(coord)) {
            ThrowOutside(coord);
        }
        return _list[static_cast<size_t>(coord.x + WIDTH * coord.y)];
    }
    // Cell (x, y) is element x + 8 * y.
    const std::array<GridState, WIDTH * HEIGHT>& List() const { return _list; }
    // Every cell becomes free.
    void Clear();
    // Rows `top` down to 0 as text, one character a cell: '.' for a free cell,
    // else the kind of the covering block as a digit.
    std::vector<std::string> Rows(int top = TOP_ROW) const;

    static bool Contains(Coord coord) {
        return coord.x >= 0 && coord.x < WIDTH && coord.y >= 0 && coord.y < HEIGHT;
    }

private:
    [[noreturn]] static void ThrowOutside(Coord coord);

    std::array<GridState, WIDTH * HEIGHT> _list;
};

}  // namespace tabby
