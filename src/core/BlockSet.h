#pragma once

#include <algorithm>
#include <vector>

#include "core/Block.h"
#include "engine/base/Object.h"

namespace tabby {

class Block;

// A set of blocks that remembers the order in which they were added. Entries
// are checked handles: a block destroyed after the set was built reads null.
class BlockSet {
public:
    // Adds the block unless it is in the set already; true if it was added.
    bool Add(Block* block) {
        if (block == nullptr || Contains(block)) {
            return false;
        }
        _blocks.emplace_back(block);
        return true;
    }
    bool Contains(const Block* block) const {
        return std::any_of(_blocks.begin(), _blocks.end(),
                           [block](const Weak<Block>& b) { return b.Get() == block; });
    }
    size_t Size() const { return _blocks.size(); }
    bool Empty() const { return _blocks.empty(); }
    auto begin() const { return _blocks.begin(); }
    auto end() const { return _blocks.end(); }

private:
    std::vector<Weak<Block>> _blocks;
};

}  // namespace tabby
