#pragma once

#include "engine/base/Object.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace tabby {

class Node;

// Clips what its node and everything under it draws to a rectangle: the world
// bounds of `area`'s rectangle, or of its own node's while `area` is unset or
// gone. A clip under another shows only where both do. Pointer input outside
// the clip passes to whatever lies beneath, as nothing is drawn there.
class RectClip : public Component {
public:
    Weak<Node> area;

    // The clip in world space, as this frame's transforms place it.
    Rect WorldRect() const;
};

}  // namespace tabby
