#pragma once

#include <any>
#include <vector>

namespace tabby {

// What the caller of a view stack's Cover or Overlay hands to the views it shows.
using UIArgs = std::vector<std::any>;

// The view stack's notifications to the components on a view's root object.
class IUIStackBehaviour {
public:
    virtual ~IUIStackBehaviour() = default;
    virtual void OnUIShow(const UIArgs& args) = 0;
    virtual void OnUIClose() = 0;
    // Another view lies over this one: a new page (cover true) or a group
    // overlaid on the same page (cover false).
    virtual void OnUIPause(bool cover) = 0;
    virtual void OnUIResume(bool fromCover) = 0;
};

}  // namespace tabby
