#pragma once

#include "engine/scene/Component.h"

namespace tabby {

// Closes the main view stack's top group: on a click of the button on its
// node, and when the back key (Escape) goes down.
class MenuBackBtn : public Component {
public:
    // Closed views are destroyed, not kept for reuse.
    bool destroy = true;

    void Back() const;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace tabby
