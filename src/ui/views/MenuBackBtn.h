#pragma once

#include "engine/scene/Component.h"

namespace tabby {

// Closes the main view stack's top group: on a click of the button on its
// node, and when the back key (Escape) goes down while its view is in the top
// group. Views under an overlay stay active, back buttons and all, so one key
// press closes only the view on top; a view has one back button.
class MenuBackBtn : public Component {
public:
    // Closed views are destroyed, not kept for reuse.
    bool destroy = true;

    void Back() const;

protected:
    void Awake() override;
    void Update() override;

private:
    bool OnTopView() const;
};

}  // namespace tabby
