#pragma once

#include "engine/base/Object.h"

namespace tabby {

class Block;

// The state of one cell. The table keeps one per cell and the rules change it in
// place. The owner is a checked handle: a block swept away at the end of a round
// leaves its cells reading "no block" rather than a dangling pointer.
struct GridState {
    bool IsUse = false;
    Weak<Block> OwnBlock;
    // 1-based position of the cell inside its block from the left; 0 when free.
    int BlockPart = 0;

    // The plain fields first: they settle most comparisons without reading
    // the handles.
    friend bool operator==(const GridState& a, const GridState& b) {
        return a.IsUse == b.IsUse && a.BlockPart == b.BlockPart && a.OwnBlock == b.OwnBlock;
    }

    void Free() {
        IsUse = false;
        OwnBlock = Weak<Block>();
        BlockPart = 0;
    }
};

}  // namespace tabby
