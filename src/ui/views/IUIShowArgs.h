#pragma once

#include "ui/views/IUIStackBehaviour.h"

namespace tabby {

// A view that reads the arguments it was shown with implements this too: it is
// called right after OnUIShow with the same list. The view checks what it
// expects (count and types); handing a view arguments it does not take is the
// caller's error.
class IUIShowArgs {
public:
    virtual ~IUIShowArgs() = default;
    virtual void OnUIShowArgs(const UIArgs& args) = 0;
};

}  // namespace tabby
