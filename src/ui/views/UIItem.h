#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace tabby {

class Canvas;
class IUIStackBehaviour;
class Node;

// One view on the stack: what it was made from, the live instance and its
// own canvas (only when the stack gives every view one).
struct UIItem {
    std::string Prefab;
    Weak<Node> Instance;
    Weak<Canvas> InstanceCanvas;
    // The components on the instance's root object that take the stack's
    // notifications, collected when the view was made.
    std::vector<Weak<Component>> UiStackBehaviours;

    // Calls `f` on every stack behaviour still alive; nothing when the
    // instance is gone.
    template <class F>
    void ForEachBehaviour(F f) const;
};

}  // namespace tabby

#include "ui/views/IUIStackBehaviour.h"

namespace tabby {

template <class F>
void UIItem::ForEachBehaviour(F f) const {
    if (!Instance) {
        return;
    }
    for (const Weak<Component>& component : UiStackBehaviours) {
        if (auto* behaviour = dynamic_cast<IUIStackBehaviour*>(component.Get())) {
            f(*behaviour, *component.Get());
        }
    }
}

}  // namespace tabby
