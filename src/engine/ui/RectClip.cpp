#include "engine/ui/RectClip.h"

#include "engine/scene/Node.h"

namespace tabby {

Rect RectClip::WorldRect() const {
    const Node* node = area.Get();
    if (node == nullptr) {
        node = GetNode();
    }
    return Rect::Around(node->WorldCorners());
}

}  // namespace tabby
