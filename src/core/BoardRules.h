#pragma once

#include <optional>
#include <vector>

#include "core/Coord.h"
#include "core/GridStateContainer.h"

namespace tabby {

class Block;

// The board's rules on the cell table alone: where a block fits, how far it
// may slide, how blocks rise and fall, which rows are full and what an
// electric block strikes. Each rule changes the table at once, leaves it
// consistent and returns what happened; it touches no node, starts no
// animation and draws no random number. The board's controller turns the
// results into animations; the bot tries moves on a copy of the table.
//
// Blocks are read through the table's cells, so a rule only sees blocks that
// are in the table. Results name blocks by pointer and are meant to be used
// at once, before any block is destroyed.
class BoardRules {
public:
    // A block that moved: its head before and after.
    struct Move {
        Block* block = nullptr;
        Coord from;
        Coord to;
        friend bool operator==(const Move&, const Move&) = default;
    };

    // The columns a held block may cover: from the first free cell after the
    // nearest other block on its left to the last one before the nearest
    // other block on its right (the board's edges where there is none).
    struct Span {
        int first = 0;
        int last = 0;
        friend bool operator==(Span, Span) = default;
    };

    // An electric block of a full row and a block it strikes.
    struct Strike {
        Block* electric = nullptr;
        Block* target = nullptr;
        friend bool operator==(const Strike&, const Strike&) = default;
    };

    // One clearing pass. Every block of `cleared` and of `struck` has left the
    // table; a block is in each list once, in the order the pass found it.
    struct Clearing {
        // Full rows found.
        int rows = 0;
        // The blocks of the full rows, bottom row first, left to right.
        std::vector<Block*> cleared;
        // The blocks struck by electric blocks, each electric block after the
        // blocks it struck.
        std::vector<Block*> struck;
        std::vector<Strike> strikes;

        bool Empty() const { return cleared.empty(); }
    };

    explicit BoardRules(GridStateContainer& table) : _table(table) {}

    // The block of the cell; null for a free cell or one outside the board.
    Block* GetBlock(Coord cell) const;
    // The head of the block covering the cell; the cell itself when it is free.
    Coord HeadOf(Coord cell) const;
    // The head of a block that is in the table; Coord::Invalid otherwise.
    // Columns are scanned first, then rows.
    Coord Find(const Block& block) const;

    // Whether `length` free cells of the board start at `head`.
    bool CanPut(Coord head, int length) const;
    // Writes the block into the table with its head at `head`. Throws
    // CanNotPutException, changing nothing, when it does not fit.
    void Place(Coord head, Block& block);
    // Frees every cell of the block covering the cell; a free cell stays free.
    void Lift(Coord cell);
    // Lifts the block covering `cell` and places it with its head at `head`.
    // Throws CanNotPutException, leaving the block where it was, when it does
    // not fit there.
    Move Slide(Coord cell, Coord head);

    // The free span of the block covering the cell; nothing for a free cell.
    std::optional<Span> FreeSpan(Coord cell) const;
    // The head columns the block covering the cell can slide to, its own
    // excluded, left to right.
    std::vector<int> Slides(Coord cell) const;
    // The highest used row; -1 for an empty board.
    int TopPos() const;
    // Whether any cell of the row is used.
    bool IsRowUsed(int y) const;
    bool IsRowFull(int y) const;
    // Whether some block has a free cell beside it: false for an empty board
    // and for one whose every used row is full.
    bool CanAnyBlockSlide() const;

    // Moves the block covering the cell up one row. Throws GameError
    // "该坐标方块为空" for a free cell, CanNotPutException when the row above is
    // taken.
    Move Rise(Coord cell);
    // Moves every block of the row up one row, left to right.
    std::vector<Move> RiseRow(int y);
    // Moves every block up one row, top rows first; the top row must be free.
    std::vector<Move> RiseAll();

    // Lets the block covering the cell fall as far as it fits, GridStateContainer::MAX_FALL
    // rows at most; nothing when it cannot fall.
    std::optional<Move> Fall(Coord cell);
    // Lets every block fall, bottom row first and left to right within a row,
    // so every block lands on blocks that have already fallen.
    std::vector<Move> FallAll();

    // Finds the full rows, lets their electric blocks strike and frees the
    // cells of every block found.
    Clearing ClearFullRows();
    // The blocks touching the block's sides, above and below (not diagonally),
    // in the order: left, right, then above and below for each of its cells.
    std::vector<Block*> Neighbours(const Block& block) const;
    // Frees every cell of the row and returns its blocks, left to right.
    std::vector<Block*> ClearRow(int y);

    // For the tools. Frees the cells of the block; the block object is the
    // caller's to dispose of. Returns its head, Coord::Invalid (changing
    // nothing) for a block that is not in the table.
    Coord Remove(const Block& block);
    // Puts `pieces`, left to right, in the cells of the block covering the
    // cell. Their lengths must add up to its length; otherwise nothing changes
    // and GameError is thrown. Returns the pieces' heads.
    std::vector<Coord> Split(Coord cell, const std::vector<Block*>& pieces);
    // Puts `replacement` (a block of another kind, the same length) in the
    // cells of the block covering the cell. Throws GameError, changing
    // nothing, for a free cell or another length.
    void Replace(Coord cell, Block& replacement);

private:
    static void AddOnce(std::vector<Block*>& blocks, Block* block);

    GridStateContainer& _table;
};

}  // namespace tabby
