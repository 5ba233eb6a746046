/*
 * Simulates moves on a detached board so that their results can be compared. FromGrids or Add
 * fills it, Slides and Slide try a move, Resolve settles it, and Top and Weight measure what is
 * left. The cell table and the piece list describe the same board, so a piece's head changes only
 * between Lift and Place. Cleared blocks keep their entry in the list, so block numbers stay
 * valid.
 */
#include "app/BoardModel.h"

#include <algorithm>

#include "core/Block.h"
#include "core/Grids.h"

namespace tabby {

BoardModel BoardModel::FromGrids(const Grids& grids) {
    BoardModel model;
    for (int x = 0; x < WIDTH; ++x) {
        for (int y = 0; y < HEIGHT; ++y) {
            const GridState& state = grids.gridStateContainer.GetState({x, y});
            const Block* block = state.OwnBlock.Get();
            // Only the cell with part 1 adds the block, with that cell as its head; Place fills in
            // the rest of its length.
            if (state.IsUse && block != nullptr && state.BlockPart == 1) {
                model.Add(block->Type, block->Length, {x, y});
            }
        }
    }
    return model;
}

int BoardModel::Add(int kind, int length, Coord head) {
    _pieces.push_back({head, length, kind});
    _alive.push_back(true);
    int block = static_cast<int>(_pieces.size()) - 1;
    Place(block);
    return block;
}

// Off-board cells read as NONE, so ClearFullRows can look past the edges without checks of its
// own.
int BoardModel::BlockAt(Coord cell) const {
    if (cell.x < 0 || cell.x >= WIDTH || cell.y < 0 || cell.y >= HEIGHT) {
        return NONE;
    }
    return _cells[static_cast<size_t>(Index(cell))];
}

// Off the board is not free, although BlockAt gives NONE there; this stops slides at the walls and
// falls at the floor.
bool BoardModel::Free(int x, int y) const {
    return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT && BlockAt({x, y}) == NONE;
}

void BoardModel::Place(int block) {
    const Piece& piece = _pieces[static_cast<size_t>(block)];
    for (int k = 0; k < piece.length; ++k) {
        _cells[static_cast<size_t>(Index({piece.head.x + k, piece.head.y}))] = block;
    }
}

void BoardModel::Lift(int block) {
    const Piece& piece = _pieces[static_cast<size_t>(block)];
    for (int k = 0; k < piece.length; ++k) {
        _cells[static_cast<size_t>(Index({piece.head.x + k, piece.head.y}))] = NONE;
    }
}

// Tests only the one cell ahead of the block at each step. With head 3, length 2, columns 0 to 2
// and 5 free and 6 taken, left becomes 0, right becomes 4, and the result is 0, 1, 2, 4.
std::vector<int> BoardModel::Slides(int block) const {
    const Piece& piece = _pieces[static_cast<size_t>(block)];
    int y = piece.head.y;
    int left = piece.head.x;
    while (Free(left - 1, y)) {
        --left;
    }
    int right = piece.head.x;
    while (Free(right + piece.length, y)) {
        ++right;
    }
    std::vector<int> heads;
    for (int x = left; x <= right; ++x) {
        if (x != piece.head.x) {
            heads.push_back(x);
        }
    }
    return heads;
}

void BoardModel::Slide(int block, int headX) {
    // Lift finds the cells through the old head, so it must run before the head changes.
    Lift(block);
    _pieces[static_cast<size_t>(block)].head.x = headX;
    Place(block);
}

bool BoardModel::FallAll() {
    bool moved = false;
    // Going upwards, the blocks below have already landed when a block is tested. Row 0 cannot
    // fall.
    for (int y = 1; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            int block = BlockAt({x, y});
            // Handles a block only at its head cell, so a longer one is not moved again from its
            // other cells.
            if (block == NONE || _pieces[static_cast<size_t>(block)].head.x != x) {
                continue;
            }
            Piece& piece = _pieces[static_cast<size_t>(block)];
            Lift(block);
            int rows = 0;
            auto fits = [&](int row) {
                for (int k = 0; k < piece.length; ++k) {
                    if (!Free(piece.head.x + k, row)) {
                        return false;
                    }
                }
                return true;
            };
            // With the limit of 8, a block in row 9 above empty columns stops in row 1.
            while (rows < 8 && fits(piece.head.y - rows - 1)) {
                ++rows;
            }
            piece.head.y -= rows;
            Place(block);
            moved = moved || rows > 0;
        }
    }
    return moved;
}

// Gathers everything to remove before lifting anything, so full rows and electric neighbours are
// judged on the same untouched board.
int BoardModel::ClearFullRows() {
    std::vector<int> cleared;
    int rows = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        bool full = true;
        for (int x = 0; x < WIDTH && full; ++x) {
            full = BlockAt({x, y}) != NONE;
        }
        if (!full) {
            continue;
        }
        ++rows;
        for (int x = 0; x < WIDTH; ++x) {
            cleared.push_back(BlockAt({x, y}));
        }
    }
    // Kept apart from the list being walked: an electric block that is merely struck does not
    // strike its own neighbours in turn.
    std::vector<int> struck;
    for (int block : cleared) {
        const Piece& piece = _pieces[static_cast<size_t>(block)];
        if (piece.kind != ELECTRIC) {
            continue;
        }
        struck.push_back(BlockAt({piece.head.x - 1, piece.head.y}));
        struck.push_back(BlockAt({piece.head.x + piece.length, piece.head.y}));
        for (int k = 0; k < piece.length; ++k) {
            struck.push_back(BlockAt({piece.head.x + k, piece.head.y + 1}));
            struck.push_back(BlockAt({piece.head.x + k, piece.head.y - 1}));
        }
    }
    cleared.insert(cleared.end(), struck.begin(), struck.end());
    for (int block : cleared) {
        // A block of length 3 is listed three times, and struck cells may be NONE; the alive flag
        // lets each block be lifted once.
        if (block != NONE && _alive[static_cast<size_t>(block)]) {
            _alive[static_cast<size_t>(block)] = false;
            Lift(block);
        }
    }
    return rows;
}

// Ends because every further pass has removed at least one block. Passes clearing 1, 2 and 0 rows
// return 3.
int BoardModel::Resolve() {
    int rows = 0;
    for (;;) {
        FallAll();
        int cleared = ClearFullRows();
        if (cleared == 0) {
            return rows;
        }
        rows += cleared;
    }
}

int BoardModel::Top() const {
    for (int y = HEIGHT - 1; y >= 0; --y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (BlockAt({x, y}) != NONE) {
                return y;
            }
        }
    }
    return -1;
}

int BoardModel::Weight() const {
    int weight = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // A block of length 2 in row 3 adds 4 twice, so 8.
            weight += BlockAt({x, y}) != NONE ? y + 1 : 0;
        }
    }
    return weight;
}

std::vector<std::string> BoardModel::Rows() const {
    std::vector<std::string> rows;
    for (int y = HEIGHT - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < WIDTH; ++x) {
            int block = BlockAt({x, y});
            row += block == NONE
                       ? '.'
                       : static_cast<char>('0' + _pieces[static_cast<size_t>(block)].kind);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace tabby
