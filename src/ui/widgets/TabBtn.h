#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

class Node;
class Toggle;

// Raised with whether the tab is now active and the tab's customArg.
using TabBtnEvent = Event<bool, std::string>;

// One tab of a row of sibling tabs: activating it deactivates the others and
// shows its own contents. The scene wires the toggle on the same node to
// OnToggleOn.
class TabBtn : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    Node* activeNode = nullptr;     // shown while active
    Node* disactiveNode = nullptr;  // shown while not
    std::vector<Node*> contents;
    TabBtnEvent onActiveChange;
    std::string customArg;

    bool isActived = false;

    // Switches the tab's toggle on (true), which activates the tab through the
    // toggle's change event; false does nothing.
    void SetActive(bool active);
    // The toggle's change: activates the tab unless it is active already.
    // Tabs cannot be switched off by their own toggle; another tab replaces them.
    void OnToggleOn(bool active);
    // Shows the tab as active or not; an active tab deactivates its siblings.
    void HandleData(bool active);

protected:
    void Awake() override;

private:
    void DeactivateSiblings();

    Toggle* _toggle = nullptr;
};

}  // namespace tabby
