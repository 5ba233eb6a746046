#pragma once

#include <utility>

#include "core/BlockSet.h"

namespace tabby {

// The result of one clearing pass over the board.
struct MergeData {
    MergeData(int count, BlockSet blocks, BlockSet flashes)
        : blockSet(std::move(blocks)), flashSet(std::move(flashes)), mergeCount(count) {}

    // The blocks that lay in full rows.
    BlockSet blockSet;
    // The electric blocks of full rows and every block they struck.
    BlockSet flashSet;
    // The number of full rows.
    int mergeCount = 0;
};

}  // namespace tabby
