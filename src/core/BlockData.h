#pragma once

#include "engine/math/Vec2.h"

namespace tabby {

// One block of a saved round.
struct BlockData {
    BlockData() = default;
    BlockData(int number, int kind, int length, Vec2 position, bool gem)
        : num(number), type(kind), lenght(length), isGemBlock(gem), localPos(position) {}

    // The block's position among the board's blocks.
    int num = 0;
    int type = 0;
    // Spelled so: it is the stored field name.
    int lenght = 0;
    bool isGemBlock = false;
    Vec2 localPos;

    friend bool operator==(const BlockData&, const BlockData&) = default;
};

}  // namespace tabby
