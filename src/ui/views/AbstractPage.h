#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace tabby {

// A page of an AbstractUIManager's stack: its object is shown while the page is
// on top of the stack.
class AbstractPage : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    // Called after the page is shown and after it is hidden.
    std::function<void()> OnPageShow;
    std::function<void()> OnPageHide;

    virtual void OnShow();
    virtual void OnHide();
};

}  // namespace tabby
