#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Coord.h"

namespace tabby {

class Grids;

// A plain copy of the board's cells for the bot to try moves on: which block
// covers each cell, and each block's head, length and kind. It only ranks
// moves; the real round resolves the move the bot makes, so a difference
// between this model and the rules costs the bot a good move, never the game
// a wrong turn.
class BoardModel {
public:
    static constexpr int WIDTH = 8;
    static constexpr int HEIGHT = 10;
    static constexpr int ELECTRIC = 6;
    static constexpr int NONE = -1;

    struct Piece {
        Coord head;
        int length = 1;
        int kind = 1;
    };

    BoardModel() { _cells.fill(NONE); }

    // The blocks of the board's cell table, in column-then-row order of their heads.
    static BoardModel FromGrids(const Grids& grids);

    // Adds a block that fits at `head`; returns its number.
    int Add(int kind, int length, Coord head);
    // The number of the block covering the cell, or NONE.
    int BlockAt(Coord cell) const;
    const std::vector<Piece>& Pieces() const { return _pieces; }

    // The head columns the block can slide to in its row, its own excluded.
    std::vector<int> Slides(int block) const;
    void Slide(int block, int headX);
    // Falls and clears until nothing changes, as a turn resolves before new
    // rows rise: every block falls (bottom row first, at most 8 rows), every
    // full row clears, an electric block in a full row takes its neighbours
    // with it. Returns the rows cleared.
    int Resolve();

    // The highest used row, -1 when empty.
    int Top() const;
    // The sum over used cells of their row + 1: lower boards give less.
    int Weight() const;
    // Rows 9 down to 0: '.' for a free cell, else the covering block's kind.
    std::vector<std::string> Rows() const;

private:
    static constexpr int Index(Coord c) { return c.x + WIDTH * c.y; }
    bool Free(int x, int y) const;
    void Place(int block);
    void Lift(int block);
    bool FallAll();
    int ClearFullRows();

    std::array<int, WIDTH * HEIGHT> _cells{};
    std::vector<Piece> _pieces;
    std::vector<bool> _alive;
};

}  // namespace tabby
