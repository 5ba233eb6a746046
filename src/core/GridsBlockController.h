#pragma once

#include <functional>
#include <vector>

#include "core/BoardRules.h"
#include "core/Border.h"
#include "core/Coord.h"
#include "core/Grids.h"
#include "core/MergeData.h"
#include "engine/math/Vec2.h"
#include "engine/time/Routine.h"

namespace tabby {

class Block;
struct GridState;

// The board's rule engine as the round sees it: each operation applies a
// rule of BoardRules to the cell table at once and starts the animations that
// show what the rule did; it never waits itself. The round waits for the
// animations.
class Grids::BlockController {
public:
    static constexpr float RISE_TIME = 0.3f;
    static constexpr float FALL_TIME = 0.15f;
    static constexpr float FALL_MAX_DELAY = 0.1f;
    static constexpr float BOUNCE_TIME = 0.2f;
    static constexpr float PUNCH_TIME = 0.3f;
    static constexpr float PUNCH_MAX_DELAY = 0.15f;
    static constexpr float FLASH_REMOVAL_TIME = 0.7f;
    static constexpr int FLYING_GEMS = 4;
    static constexpr float SWEEP_TIME = 0.15f;

    BlockController(Grids& grids, Node& gridRect);

    // The block of the cell; null for a free cell or one outside the board.
    Block* GetBlock(Coord coord) const;
    static Coord GetOriginCoord(Coord coord, int part) { return {coord.x - part + 1, coord.y}; }
    // The board-local centre of the block's head cell.
    Vec2 GetBlockHeadPos(const Block& block) const;

    bool CanPut(Coord coord, const Block& block) const;
    // Throws CanNotPutException, changing nothing, when the block does not fit.
    void SetBlockState(Coord coord, Block& block);
    // Frees every cell of the block covering coord (any of its cells).
    void ClearBlockState(Coord coord);
    // Builds the template under the block container with its head at coord.
    // The object exists even when the table then refuses it.
    Block* PutBlcoks(const std::string& blockPre, Coord coord);
    // The free horizontal range of the block covering coord.
    Border FindBorder(Coord coord) const;
    // The highest used row; -1 for an empty board.
    int TopPos() const;
    bool CanAnyBlockSlide() const { return _rules.CanAnyBlockSlide(); }

    // Throws GameError "该坐标方块为空" for a free cell, CanNotPutException when
    // the row above is taken.
    void UpBlock(Coord coord);
    void UpY(int y);
    // Every block up one row, top rows first: the rise before a new bottom row.
    void UpAll();
    // Shows a block just put into the bottom row coming up from below the
    // board with the rise, drawn only where it is inside the board.
    void RiseIntoBoard(Block& block);
    bool TryDownBlock(Coord coord);
    // One pass, bottom row first, settles every block that falls 8 rows or less.
    // Blocks that share a column fall together, so that none passes into
    // another on the way down.
    bool TryDownAll();

    bool GetMergeRowState(int y, BlockSet& blockSet) const;
    // The blocks touching the block's sides, above and below (not diagonally).
    BlockSet FindNeighborBlocks(const Block& block) const;
    MergeData TryMergeAll();
    // Frees the cell and starts the removal of its block: after 0.7 s with
    // `isFlash`, else after a punch. A block is destroyed once, by whichever of
    // its cells' removals ends first.
    void MergeState(GridState& state, bool isFlash);
    bool MergeRow(int y);
    // Pays a gem block's gems (and sends the flying gems), then destroys it.
    // Does nothing for a block that is already gone.
    void DestroyBlock(Block* block);
    // Sweeps every block into the mouth, then calls onDone.
    void Over(std::function<void()> onDone);

    // --- For the tools ---------------------------------------------------------
    // A block that left the table, and where its head lay.
    struct Taken {
        Block* block = nullptr;
        Coord head;
    };
    // Lightning on a block: the blocks touching it, then the block itself, leave
    // the table and go with the electric removal, each touching one framed and
    // joined to the block by an arc. Returns them in that order.
    std::vector<Taken> Strike(Block& block);
    // Frees the cells of the block; the caller disposes of the object. Returns
    // its head.
    Coord Take(const Block& block);
    // Puts new blocks of the block's kind, with its gem, of these lengths left
    // to right in its cells. The block's object is the caller's to destroy.
    // Throws GameError, changing nothing, unless the lengths add up to its own.
    std::vector<Block*> Split(const Block& block, const std::vector<int>& lengths);

    // An electric arc from one block to another, under the arc container.
    void CreateArc(Block& source, Block& target) const;

private:
    enum class Removal { Punch, Flash };

    float Pitch() const;
    float HalfWidth() const;
    void ShowRise(const BoardRules::Move& move);
    void ShowFall(const BoardRules::Move& move, float delay);
    // One start delay per move, drawn in order; moves that share a column
    // all take the longest of theirs.
    static std::vector<float> FallDelays(const std::vector<BoardRules::Move>& moves);
    // One removal per cell of the block; see MergeState.
    void ShowRemoval(Block& block, Removal removal);
    void StartRemoval(Block& block, Removal removal);
    Routine FlyGems(Vec2 from);
    Routine Sweep(std::function<void()> onDone);

    Grids& _grids;
    BoardRules _rules;
    Node& _gridRect;
};

}  // namespace tabby
