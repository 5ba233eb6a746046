#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace tabby {

class Node;

// An electric arc stretched from one block to another. It follows both ends
// and removes itself once either of them is gone.
class FlashArc : public Component {
public:
    Weak<Node> source;
    Weak<Node> target;

    // Lays the arc from source to target; removes it when either end is gone.
    void Follow();
    // Its ends may move under it at any time, and it lives only while a flash
    // strikes.
    double StillFor() const override { return 0; }

protected:
    void Update() override { Follow(); }
};

}  // namespace tabby
