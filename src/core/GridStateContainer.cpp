/*
 * Holds the flat cell array's whole-table work: column views, the sparing copy, the text dump and
 * clearing. Cells lie row after row from the bottom.
 */
#include "core/GridStateContainer.h"

#include <stdexcept>
#include <string>

#include "core/Block.h"

namespace tabby {

std::array<GridState*, GridStateContainer::HEIGHT> GridStateContainer::operator[](int x) {
    // Without this check x = 8 would land on index 8, which is cell (0, 1), instead of failing.
    if (x < 0 || x >= WIDTH) {
        throw std::out_of_range("no column " + std::to_string(x) + " on the board");
    }
    std::array<GridState*, HEIGHT> column{};
    for (int y = 0; y < HEIGHT; ++y) {
        column[static_cast<size_t>(y)] = &_list[static_cast<size_t>(x + WIDTH * y)];
    }
    return column;
}

// Assigning a table to itself writes nothing, as no cell differs from itself.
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

std::vector<std::string> GridStateContainer::Rows(int top) const {
    std::vector<std::string> rows;
    for (int y = top; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < WIDTH; ++x) {
            const GridState& cell = GetState({x, y});
            const Block* block = cell.OwnBlock.Get();
            // A used cell whose block object is gone prints '.', like a free one; kind 3 prints
            // '3'.
            row += cell.IsUse && block != nullptr ? static_cast<char>('0' + block->Type) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

void GridStateContainer::Clear() {
    for (GridState& state : _list) {
        state.Free();
    }
}

}  // namespace tabby
