#pragma once

#include "ui/views/DialogKeys.h"

namespace tabby {

// Closes the main view stack's top group: on a click of the button on its
// node, and when the back key (Escape) goes down while its view is in the top
// group and in front of every other open dialog. Views under an overlay stay
// active, back buttons and all, so one key press closes only the view on top;
// a view has one back button.
class MenuBackBtn : public DialogKeys {
public:
    // Closed views are destroyed, not kept for reuse.
    bool destroy = true;

    void Back() const;
    // Its view while that is in the top group.
    const Node* Area() const override;

protected:
    void Awake() override;
};

}  // namespace tabby
