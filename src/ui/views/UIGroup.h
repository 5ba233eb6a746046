#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "ui/views/IUIStackBehaviour.h"
#include "ui/views/UIItem.h"

namespace tabby {

class Node;
class UIStack;

// The views one Cover or Overlay call opened, in the order of its templates.
class UIGroup {
public:
    // Builds the container object (when the stack asks for one) and one view
    // per template, then tells the stack the group exists.
    UIGroup(UIStack& stack, const std::vector<std::string>& templates);

    Node* GameObject() const { return gameObject.Get(); }
    const std::vector<UIItem>& Items() const { return _items; }

    // Shown: OnUIShow, then OnUIShowArgs where a view takes the arguments.
    void Enter(const UIArgs& args) const;
    // Closed: OnUIClose.
    void Leave() const;
    void Pause(bool cover) const;
    void Resume(bool fromCover) const;
    void SetViewsActive(bool active) const;
    // Gives every view back to the stack's pool and destroys the container.
    void Despawn(bool destroy);

    // The container object named "Group", if the stack gives groups one.
    Weak<Node> gameObject;

private:
    UIStack& _stack;
    std::vector<UIItem> _items;
};

}  // namespace tabby
