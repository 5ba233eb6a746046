#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace tabby {

class Node;

// How the shade goes once no popup is shown.
enum class ShadeChange { Fade, AtOnce };

// The node that holds the popups. While any popup on it is shown, a dark shade
// lies right under the topmost one and takes the pointer input aimed at what
// is beneath; when the last one hides, the shade fades out with it and lets
// the pointer through at once.
class PopupLayer : public Component {
public:
    static constexpr float SHADE_ALPHA = 0.6f;

    Node* Shade() const { return _shade.Get(); }
    // Puts the shade under the topmost shown popup, or takes it away.
    void Refresh(ShadeChange change = ShadeChange::Fade);

protected:
    void Awake() override;

private:
    Weak<Node> _shade;
};

}  // namespace tabby
