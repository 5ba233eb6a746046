/*
 * Indexes, copies and empties the cell table through one flat array, so column access here and
 * GetState must share the same index formula.
 */
#include "core/GridStateContainer.h"

#include <stdexcept>
#include <string>

namespace tabby {

std::array<GridState*, GridStateContainer::HEIGHT> GridStateContainer::operator[](int x) {
    if (x < 0 || x >= WIDTH) {
        throw std::out_of_range("no column " + std::to_string(x) + " on the board");
    }
    std::array<GridState*, HEIGHT> column{};
    for (int y = 0; y < HEIGHT; ++y) {
        // Cell (3, 2) is element 3 + 8 * 2 = 19. The pointers lead into this table, so writing
        // through them changes the board.
        column[static_cast<size_t>(y)] = &_list[static_cast<size_t>(x + WIDTH * y)];
    }
    return column;
}

GridStateContainer& GridStateContainer::operator=(const GridStateContainer& other) {
    for (size_t i = 0; i < _list.size(); ++i) {
        if (!(_list[i] == other._list[i])) {
            _list[i] = other._list[i];
        }
    }
    return *this;
}

void GridStateContainer::ThrowOutside(Coord coord) {
    throw std::out_of_range("no cell " + coord.ToString() + " on the board");
}

void GridStateContainer::Clear() {
    for (GridState& state : _list) {
        state.Free();
    }
}

}  // namespace tabby
