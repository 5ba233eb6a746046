#pragma once

#include <array>

#include "core/Coord.h"
#include "core/GridState.h"

namespace tabby {

// The cell-state table of the 8 x 10 board. Its 80 states live as long as the
// table and are never replaced, so references to them stay valid.
class GridStateContainer {
public:
    static constexpr int WIDTH = 8;
    static constexpr int HEIGHT = 10;

    GridStateContainer() = default;
    GridStateContainer(const GridStateContainer&) = delete;
    GridStateContainer& operator=(const GridStateContainer&) = delete;

    // The 10 states of column x, element y being cell (x, y).
    std::array<GridState*, HEIGHT> operator[](int x);
    // Throws std::out_of_range for a cell outside the board.
    GridState& GetState(Coord coord);
    const GridState& GetState(Coord coord) const;
    // Cell (x, y) is element x + 8 * y.
    const std::array<GridState, WIDTH * HEIGHT>& List() const { return _list; }
    // Every cell becomes free.
    void Clear();

    static bool Contains(Coord coord) {
        return coord.x >= 0 && coord.x < WIDTH && coord.y >= 0 && coord.y < HEIGHT;
    }

private:
    std::array<GridState, WIDTH * HEIGHT> _list;
};

}  // namespace tabby
