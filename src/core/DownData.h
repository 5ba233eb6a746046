#pragma once

#include "core/Border.h"
#include "core/Coord.h"
#include "engine/base/Object.h"
#include "engine/math/Vec2.h"

namespace tabby {

class Block;

// What the pointer pressed on, kept by the round from the press to the release.
struct DownData {
    Vec2 localPos;
    Weak<Block> selectBlock;
    Border border = Border::Invalid;
    Coord coord = Coord::Invalid;

    static DownData Empty() { return {}; }
};

}  // namespace tabby
