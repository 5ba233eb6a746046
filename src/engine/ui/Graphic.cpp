/*
 * Tests a world point in the node's own space, so rotation and scale count.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"

namespace tabby {

bool Graphic::Hits(Vec2 world) const {
    const Node* node = GetNode();
    return node->LocalRect().Contains(node->InverseTransformPoint(world));
}

}  // namespace tabby
