#pragma once

#include "engine/base/Object.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"

namespace tabby {

class Node;

// Shows (or hides) a scene object when its button is clicked.
class UIButtonActivate : public Component, public ClickHandler {
public:
    // --- Scene-assigned ----------------------------------------------------
    Weak<Node> target;
    // The target's active state after a click.
    bool state = true;

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace tabby
