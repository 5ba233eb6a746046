#pragma once

#include "core/Coord.h"
#include "data/GameError.h"

namespace tabby {

class Block;

// Raised when a block is placed where it does not fit.
class CanNotPutException : public GameError {
public:
    CanNotPutException(Coord coord, const Block& block);
};

}  // namespace tabby
