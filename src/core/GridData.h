#pragma once

namespace tabby {

// One cell of a saved round.
struct GridData {
    GridData() = default;
    GridData(bool use, int part, int owner) : isUse(use), blockPart(part), ownBlock(owner) {}

    bool isUse = false;
    int blockPart = 0;
    // The number of the covering block, or -1 for a free cell.
    int ownBlock = -1;

    friend bool operator==(const GridData&, const GridData&) = default;
};

}  // namespace tabby
