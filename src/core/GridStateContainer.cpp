#include "core/GridStateContainer.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace tabby {

std::array<GridState*, GridStateContainer::HEIGHT> GridStateContainer::operator[](int x) {
    if (x < 0 || x >= WIDTH) {
        throw std::out_of_range("no column " + std::to_string(x) + " on the board");
    }
    std::array<GridState*, HEIGHT> column{};
    for (int y = 0; y < HEIGHT; ++y) {
        column[static_cast<size_t>(y)] = &_list[static_cast<size_t>(x + WIDTH * y)];
    }
    return column;
}

GridState& GridStateContainer::GetState(Coord coord) {
    return const_cast<GridState&>(std::as_const(*this).GetState(coord));
}

const GridState& GridStateContainer::GetState(Coord coord) const {
    if (!Contains(coord)) {
        throw std::out_of_range("no cell " + coord.ToString() + " on the board");
    }
    return _list[static_cast<size_t>(coord.x + WIDTH * coord.y)];
}

void GridStateContainer::Clear() {
    for (GridState& state : _list) {
        state.Free();
    }
}

}  // namespace tabby
