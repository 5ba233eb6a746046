/*
 * Applies the board's rules to the one cell table that all methods share through _table. A placed
 * block fills Length cells of a row, numbered by BlockPart from 1 at the head, so HeadOf can get
 * from any of them to the head. Moves go through Lift, which frees the cells, and Place, which
 * tests with CanPut before it writes. RiseAll works from the top down and FallAll from the bottom
 * up, so that no block is judged against one that has yet to move.
 */
#include "core/BoardRules.h"

#include <algorithm>

#include "core/Block.h"
#include "core/CanNotPutException.h"
#include "data/GameError.h"

namespace tabby {

namespace {

constexpr int WIDTH = GridStateContainer::WIDTH;
constexpr int HEIGHT = GridStateContainer::HEIGHT;
constexpr int MAX_FALL = GridStateContainer::MAX_FALL;

}  // namespace

void BoardRules::AddOnce(std::vector<Block*>& blocks, Block* block) {
    // A block is met once for each of its cells; the search keeps its first place in the list.
    if (block != nullptr && std::find(blocks.begin(), blocks.end(), block) == blocks.end()) {
        blocks.push_back(block);
    }
}

Block* BoardRules::GetBlock(Coord cell) const {
    if (!GridStateContainer::Contains(cell)) {
        return nullptr;
    }
    // Null also for a used cell whose block has been destroyed, so this and IsUse can disagree.
    return _table.GetState(cell).OwnBlock.Get();
}

Coord BoardRules::HeadOf(Coord cell) const {
    if (GetBlock(cell) == nullptr) {
        return cell;
    }
    // A cell at column 5 with part 2 gives head column 4.
    return {cell.x - _table.GetState(cell).BlockPart + 1, cell.y};
}

Coord BoardRules::Find(const Block& block) const {
    for (int x = 0; x < WIDTH; ++x) {
        for (int y = 0; y < HEIGHT; ++y) {
            // A block lies in a single row, so the first of its cells met from the left is its
            // head.
            if (_table.GetState({x, y}).OwnBlock.Get() == &block) {
                return {x, y};
            }
        }
    }
    return Coord::Invalid;
}

// ---- Placement ---------------------------------------------------------------

bool BoardRules::CanPut(Coord head, int length) const {
    // The last cell is head.x + length - 1, so the sum may equal WIDTH but not pass it. This also
    // keeps the loop below inside the table.
    if (head.x < 0 || head.y < 0 || head.y >= HEIGHT || head.x + length > WIDTH) {
        return false;
    }
    for (int k = 0; k < length; ++k) {
        if (_table.GetState({head.x + k, head.y}).IsUse) {
            return false;
        }
    }
    return true;
}

void BoardRules::Place(Coord head, Block& block) {
    if (!CanPut(head, block.Length)) {
        throw CanNotPutException(head, block);
    }
    for (int k = 0; k < block.Length; ++k) {
        GridState& state = _table.GetState({head.x + k, head.y});
        state.IsUse = true;
        // Counting from 1 lets Fall read 0 as a cell without a block.
        state.BlockPart = k + 1;
        state.OwnBlock = &block;
    }
}

void BoardRules::Lift(Coord cell) {
    // The length comes from the block object, so cells whose block has been destroyed are left as
    // they are.
    Block* block = GetBlock(cell);
    if (block == nullptr) {
        return;
    }
    // Worked out before any cell is freed, because it depends on the cell's part number.
    Coord head = HeadOf(cell);
    for (int k = 0; k < block->Length; ++k) {
        _table.GetState({head.x + k, head.y}).Free();
    }
}

BoardRules::Move BoardRules::Slide(Coord cell, Coord head) {
    // The cell must be covered by a block, as the pointer is dereferenced below.
    Block* block = GetBlock(cell);
    Coord from = HeadOf(cell);
    // Lifted before the test in Place, or the block's own cells would refuse a short slide: a
    // block of 3 moving from column 2 to 3 still needs columns 3 and 4.
    Lift(cell);
    try {
        Place(head, *block);
    } catch (const CanNotPutException&) {
        // This fits, since the same cells have just been freed.
        Place(from, *block);
        throw;
    }
    return {block, from, head};
}

// ---- Reading the board ---------------------------------------------------------

std::optional<BoardRules::Span> BoardRules::FreeSpan(Coord cell) const {
    Block* held = GetBlock(cell);
    if (held == nullptr) {
        return std::nullopt;
    }
    // Free cells and the held block's own cells do not end the span, so the result is the same
    // from whichever of its cells the search starts.
    auto other = [&](int x) {
        Block* b = _table.GetState({x, cell.y}).OwnBlock.Get();
        return b != nullptr && b != held;
    };
    Span span{0, WIDTH - 1};
    for (int x = cell.x; x >= 0; --x) {
        if (other(x)) {
            span.first = x + 1;
            break;
        }
    }
    for (int x = cell.x; x < WIDTH; ++x) {
        if (other(x)) {
            span.last = x - 1;
            break;
        }
    }
    return span;
}

std::vector<int> BoardRules::Slides(Coord cell) const {
    std::optional<Span> span = FreeSpan(cell);
    if (!span) {
        return {};
    }
    int own = HeadOf(cell).x;
    int length = GetBlock(cell)->Length;
    std::vector<int> heads;
    // A block of 2 at column 2, with other blocks ending at column 0 and starting at column 5, has
    // the span 1 to 4 and can slide to heads 1 and 3.
    for (int x = span->first; x + length - 1 <= span->last; ++x) {
        if (x != own) {
            heads.push_back(x);
        }
    }
    return heads;
}

int BoardRules::TopPos() const {
    for (int y = HEIGHT - 1; y >= 0; --y) {
        if (IsRowUsed(y)) {
            return y;
        }
    }
    return -1;
}

bool BoardRules::IsRowUsed(int y) const {
    for (int x = 0; x < WIDTH; ++x) {
        if (_table.GetState({x, y}).IsUse) {
            return true;
        }
    }
    return false;
}

bool BoardRules::IsRowFull(int y) const {
    for (int x = 0; x < WIDTH; ++x) {
        if (!_table.GetState({x, y}).IsUse) {
            return false;
        }
    }
    return true;
}

bool BoardRules::CanAnyBlockSlide() const {
    // A used row with a free cell has a block next to one of its free cells.
    for (int y = 0; y < HEIGHT; ++y) {
        if (IsRowUsed(y) && !IsRowFull(y)) {
            return true;
        }
    }
    return false;
}

// ---- Rising and falling ------------------------------------------------------

BoardRules::Move BoardRules::Rise(Coord cell) {
    Block* block = GetBlock(cell);
    if (block == nullptr) {
        throw GameError("该坐标方块为空");
    }
    Coord from = HeadOf(cell);
    Coord to{from.x, from.y + 1};
    // Also refuses a block in the top row, whose target lies outside the board. The target row
    // holds none of the block's own cells, so the test can come before the lift and a throw
    // changes nothing.
    if (!CanPut(to, block->Length)) {
        throw CanNotPutException(to, *block);
    }
    Lift(cell);
    Place(to, *block);
    return {block, from, to};
}

std::vector<BoardRules::Move> BoardRules::RiseRow(int y) {
    std::vector<Move> moves;
    // A block that moved leaves its other cells of the row free.
    for (int x = 0; x < WIDTH; ++x) {
        if (GetBlock({x, y}) != nullptr) {
            moves.push_back(Rise({x, y}));
        }
    }
    return moves;
}

std::vector<BoardRules::Move> BoardRules::RiseAll() {
    std::vector<Move> moves;
    // From the bottom up, a row would rise into one that has not moved yet, and Rise would throw.
    for (int y = GridStateContainer::TOP_ROW - 1; y >= 0; --y) {
        std::vector<Move> row = RiseRow(y);
        moves.insert(moves.end(), row.begin(), row.end());
    }
    return moves;
}

std::optional<BoardRules::Move> BoardRules::Fall(Coord cell) {
    if (!GridStateContainer::Contains(cell)) {
        return std::nullopt;
    }
    const GridState& state = _table.GetState(cell);
    // For a free cell the part is 0 and this lies one column to the right, perhaps off the board;
    // the test below therefore checks for 0 before it reads the table there.
    Coord from{cell.x - state.BlockPart + 1, cell.y};
    // Most blocks rest on something under their head: that settles it
    // without reading the block.
    if (state.BlockPart == 0 || from.y == 0 || _table.GetState({from.x, from.y - 1}).IsUse) {
        return std::nullopt;
    }
    Block* block = state.OwnBlock.Get();
    if (block == nullptr) {
        return std::nullopt;
    }
    Coord to = from;
    // The block's own cells are not below it, so they never stop it.
    for (int rows = 1; rows <= MAX_FALL && CanPut({from.x, from.y - rows}, block->Length); ++rows) {
        // The loop ends at the first row that does not fit, so a block cannot pass through
        // another. From row 4, with row 3 free and row 2 taken, it stops at row 3.
        to = {from.x, from.y - rows};
    }
    if (to == from) {
        return std::nullopt;
    }
    Lift(cell);
    Place(to, *block);
    return Move{block, from, to};
}

std::vector<BoardRules::Move> BoardRules::FallAll() {
    std::vector<Move> moves;
    // Row 0 cannot fall; and a block is tried at its head only, which comes
    // first in its row: had it fallen there, its other cells would be free.
    for (int y = 1; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // The list runs row by row: cell (2, 1) has index WIDTH + 2.
            if (_table.List()[static_cast<size_t>(x + WIDTH * y)].BlockPart != 1) {
                continue;
            }
            if (std::optional<Move> move = Fall({x, y})) {
                moves.push_back(*move);
            }
        }
    }
    return moves;
}

// ---- Clearing ----------------------------------------------------------------

BoardRules::Clearing BoardRules::ClearFullRows() {
    Clearing clearing;
    for (int y = 0; y < HEIGHT; ++y) {
        if (!IsRowFull(y)) {
            continue;
        }
        ++clearing.rows;
        for (int x = 0; x < WIDTH; ++x) {
            // Nothing leaves the table until both lists are complete: the rows still to be tested
            // must stay full, and Neighbours can only find blocks that are in place.
            AddOnce(clearing.cleared, GetBlock({x, y}));
        }
    }
    // Only electric blocks of full rows strike; a struck electric block
    // outside them does not strike further.
    for (Block* block : clearing.cleared) {
        if (block->Type != Block::ELECTRIC_TYPE) {
            continue;
        }
        for (Block* target : Neighbours(*block)) {
            AddOnce(clearing.struck, target);
            // A target next to two electric blocks is struck once in the list above but gets a
            // strike from each.
            clearing.strikes.push_back({block, target});
        }
        // If an earlier electric block struck this one, it is in the list already and keeps that
        // place.
        AddOnce(clearing.struck, block);
    }
    for (Block* block : clearing.struck) {
        Remove(*block);
    }
    for (Block* block : clearing.cleared) {
        // Blocks in both lists have already left the table in the loop above.
        if (std::find(clearing.struck.begin(), clearing.struck.end(), block) ==
            clearing.struck.end()) {
            Remove(*block);
        }
    }
    return clearing;
}

std::vector<Block*> BoardRules::Neighbours(const Block& block) const {
    Coord head = Find(block);
    if (head == Coord::Invalid) {
        throw GameError("不存在的方块");
    }
    std::vector<Block*> neighbours;
    // GetBlock reads null outside the board, so edge cells need no test.
    AddOnce(neighbours, GetBlock({head.x - 1, head.y}));
    // A block of 3 with its head at column 2 covers 2 to 4, so its right neighbour is at column 5.
    AddOnce(neighbours, GetBlock({head.x + block.Length, head.y}));
    for (int k = 0; k < block.Length; ++k) {
        AddOnce(neighbours, GetBlock({head.x + k, head.y + 1}));
        AddOnce(neighbours, GetBlock({head.x + k, head.y - 1}));
    }
    return neighbours;
}

std::vector<Block*> BoardRules::ClearRow(int y) {
    std::vector<Block*> blocks;
    for (int x = 0; x < WIDTH; ++x) {
        // The block must be read before its cell is freed.
        AddOnce(blocks, GetBlock({x, y}));
        // Every cell, so that a cell whose block has gone frees too.
        _table.GetState({x, y}).Free();
    }
    return blocks;
}

// ---- Tools -------------------------------------------------------------------

Coord BoardRules::Remove(const Block& block) {
    Coord head = Find(block);
    // For a block that was not found, Lift meets no block at Coord::Invalid and changes nothing.
    Lift(head);
    return head;
}

std::vector<Coord> BoardRules::Split(Coord cell, const std::vector<Block*>& pieces) {
    Block* block = GetBlock(cell);
    if (block == nullptr) {
        throw GameError("该坐标方块为空");
    }
    int total = 0;
    for (const Block* piece : pieces) {
        total += piece->Length;
    }
    // Checked before the lift, so a throw leaves the block in place; equal totals also mean that
    // the pieces fit exactly into the freed cells.
    if (total != block->Length) {
        throw GameError("the pieces of a block must cover its " + std::to_string(block->Length) +
                        " cells; these cover " + std::to_string(total));
    }
    Coord head = HeadOf(cell);
    Lift(cell);
    std::vector<Coord> heads;
    for (Block* piece : pieces) {
        heads.push_back(head);
        Place(head, *piece);
        // A block of 4 at column 1 split into pieces of 1 and 3 gives heads 1 and 2.
        head.x += piece->Length;
    }
    return heads;
}

void BoardRules::Replace(Coord cell, Block& replacement) {
    Block* block = GetBlock(cell);
    if (block == nullptr) {
        throw GameError("该坐标方块为空");
    }
    if (replacement.Length != block->Length) {
        throw GameError("a block of " + std::to_string(block->Length) +
                        " cells can only be replaced by one of the same length, not " +
                        std::to_string(replacement.Length));
    }
    Coord head = HeadOf(cell);
    Lift(cell);
    // The head was read before the lift, and the equal length makes the replacement fit the cells
    // just freed.
    Place(head, replacement);
}

}  // namespace tabby
