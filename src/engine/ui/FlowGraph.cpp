/*
 * Keeps a set of screens, at most one of them current, and switches between them by name or by
 * event. AddScreen and AddTransition fill two lists; SendEvent picks a transition from the current
 * screen and hands its target to GoTo, which does the switching and raises the events. Transitions
 * hold plain names that are looked up when followed, so they may be added before their screens.
 */
#include "engine/ui/FlowGraph.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace tabby {

FlowGraph::Screen& FlowGraph::AddScreen(std::string name, Node* node) {
    if (Find(name) != nullptr) {
        throw std::invalid_argument("The flow graph has a screen named " + name +
                                    " already: give each screen a name of its own");
    }
    // Each screen has its own allocation, so the returned reference and _current stay valid when
    // the vector grows.
    auto screen = std::make_unique<Screen>();
    screen->name = std::move(name);
    screen->node = node;
    if (node != nullptr) {
        node->SetActive(false);
    }
    _screens.push_back(std::move(screen));
    return *_screens.back();
}

void FlowGraph::AddTransition(std::string from, std::string event, std::string to) {
    _transitions.push_back({std::move(from), std::move(event), std::move(to)});
}

FlowGraph::Screen* FlowGraph::Find(std::string_view name) {
    for (auto& screen : _screens) {
        if (screen->name == name) {
            return screen.get();
        }
    }
    return nullptr;
}

const std::string& FlowGraph::Current() const {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return _current != nullptr ? _current->name : none;
}

void FlowGraph::GoTo(std::string_view name) {
    Screen* next = Find(name);
    if (next == nullptr) {
        throw std::out_of_range("The flow graph has no screen named " + std::string(name) +
                                ": add it with AddScreen before going to it");
    }
    if (next == _current) {
        return;
    }
    if (Screen* old = _current) {
        old->onHidden.Invoke();
        if (Node* node = old->node.Get()) {
            node->SetActive(false);
        }
    }
    _current = next;
    if (Node* node = next->node.Get()) {
        node->SetActive(true);
    }
    _onChanged.Invoke(next->name);
    next->onShown.Invoke();
}

bool FlowGraph::SendEvent(std::string_view event) {
    const Transition* found = nullptr;
    // A transition of the current screen ends the search, while one with an empty from is only
    // remembered, so the specific one wins even when it was added later. Among equals the first
    // added wins.
    for (const auto& t : _transitions) {
        if (t.event == event && _current != nullptr && t.from == _current->name) {
            found = &t;
            break;
        }
        if (t.event == event && t.from.empty() && found == nullptr) {
            found = &t;
        }
    }
    if (found == nullptr) {
        Log::Error("The flow event " + std::string(event) + " leads nowhere from " + Current());
        return false;
    }
    // Throws std::out_of_range if the target was never added as a screen.
    GoTo(found->to);
    return true;
}

}  // namespace tabby
