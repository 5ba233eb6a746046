#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/Block.h"
#include "core/BoardRules.h"
#include "core/GridStateContainer.h"

namespace tabby::test {

// A cell table with blocks that live outside any scene: what the rules and
// the bot's planner work on, without a board, templates or animations.
class PlainBoard {
public:
    // Places a block of that kind and length with its head at `head`.
    Block* Add(int kind, int length, Coord head) {
        Block& block = _blocks.emplace_back();
        block.Type = kind;
        block.Length = length;
        rules.Place(head, block);
        return &block;
    }

    // A block that is not on the board yet.
    Block* Spare(int kind, int length) {
        Block& block = _blocks.emplace_back();
        block.Type = kind;
        block.Length = length;
        return &block;
    }

    // Rows 9 down to 0: '.' for a free cell, else the covering block's kind.
    std::vector<std::string> Rows() const { return table.Rows(); }

    // The lowest `count` rows, top first.
    std::vector<std::string> Bottom(int count) const {
        std::vector<std::string> all = Rows();
        return {all.end() - count, all.end()};
    }

    GridStateContainer table;
    BoardRules rules{table};

private:
    // A deque keeps the blocks where they are as more are added.
    std::deque<Block> _blocks;
};

}  // namespace tabby::test
