#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace tabby {

class Node;

// The node that holds the popups. While any popup on it is shown, a dark shade
// lies right under the topmost one and takes the pointer input aimed at what
// is beneath.
class PopupLayer : public Component {
public:
    static constexpr float SHADE_ALPHA = 0.6f;

    Node* Shade() const { return _shade.Get(); }
    // Puts the shade under the topmost shown popup, or hides it.
    void Refresh();

protected:
    void Awake() override;

private:
    Weak<Node> _shade;
};

}  // namespace tabby
