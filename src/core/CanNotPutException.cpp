/*
 * Builds the error text from the refused coordinate and the name of the block's node.
 */
#include "core/CanNotPutException.h"

#include "core/Block.h"
#include "engine/scene/Node.h"

namespace tabby {

CanNotPutException::CanNotPutException(Coord coord, const Block& block)
    : GameError("无法放入该位置" + coord.ToString() + ", " + block.GetNode()->Name()) {}

}  // namespace tabby
