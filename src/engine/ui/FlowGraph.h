#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

class Node;

// Screens as named nodes and named events that lead from one to another. The
// current node's screen is active and every other screen inactive; a change
// hides the old screen (its OnHidden, then deactivation) and shows the new one
// (activation, then its OnShown).
class FlowGraph : public Component {
public:
    struct Screen {
        std::string name;
        Weak<Node> node;
        Event<> onShown;
        Event<> onHidden;
    };

    // Adds the screen `name` shown by `node` (deactivated until it is entered).
    // Throws std::invalid_argument for a name already used.
    Screen& AddScreen(std::string name, Node* node);
    // The event `event` leads from `from` to `to`; an empty `from` means from
    // any screen (a transition of the current screen wins).
    void AddTransition(std::string from, std::string event, std::string to);

    // Goes to the named screen (re-entering the current one does nothing).
    // Throws std::out_of_range naming an unknown screen.
    void GoTo(std::string_view name);
    // Follows the event from the current screen; false when it leads nowhere.
    bool SendEvent(std::string_view event);
    // The current screen's name; empty before the first GoTo.
    const std::string& Current() const;
    Screen* Find(std::string_view name);
    // Raised after every change with the new screen's name.
    Event<const std::string&>& OnChanged() { return _onChanged; }

private:
    struct Transition {
        std::string from;
        std::string event;
        std::string to;
    };

    std::vector<std::unique_ptr<Screen>> _screens;
    std::vector<Transition> _transitions;
    Screen* _current = nullptr;
    Event<const std::string&> _onChanged;
};

}  // namespace tabby
