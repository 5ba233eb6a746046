/*
 * Turns pointer positions into events for components: Raycast finds the graphic under the pointer,
 * FindHandler climbs from its node to a component with the wanted interface, and Send calls it.
 * One static State holds the press and the hovered nodes between calls. PointerDown fixes the
 * press's targets, PointerMove and PointerUp work from them, and all three refresh the hover.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/draw/DrawOrder.h"
#include "engine/input/Input.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"

namespace tabby {

namespace {

struct Press {
    bool active = false;
    bool dragging = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
    Weak<Component> pressTarget{};
    Weak<Component> clickTarget{};
    Weak<Component> dragTarget{};
};

struct State {
    Press press;
    std::vector<Weak<Node>> hovered;
};

State& S() {
    static State state;
    return state;
}

// Disabled components are passed over, so the search goes on to the parents; a null node gives
// null.
template <class Handler>
Component* FindHandler(Node* node) {
    for (; node != nullptr; node = node->Parent()) {
        for (const auto& c : node->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr) {
                return c.get();
            }
        }
    }
    return nullptr;
}

// Does nothing when the target is null or lacks the interface, since the cast gives null for both.
// A standard exception is logged and ends here, so the remaining handlers still get their events.
template <class Handler, class Call>
void Send(Component* target, Call call) {
    auto* handler = dynamic_cast<Handler*>(target);
    if (handler == nullptr || !target->IsActiveAndEnabled()) {
        return;
    }
    try {
        call(*handler);
    } catch (const std::exception& e) {
        Log::Exception(e, "pointer event on " + target->GetNode()->Name());
    }
}

// Sends exit to the nodes no longer under the pointer and enter to the new ones.
void UpdateHover(Node* hit, const PointerEvent& event) {
    std::vector<Weak<Node>> chain;
    for (Node* n = hit; n != nullptr; n = n->Parent()) {
        chain.emplace_back(n);
    }
    auto contains = [](const std::vector<Weak<Node>>& list, const Weak<Node>& node) {
        return std::find(list.begin(), list.end(), node) != list.end();
    };
    // The new chain is stored before events go out, so a handler that moves the pointer again
    // compares against it. Such a nested call cannot change the locals old and chain.
    auto old = std::move(S().hovered);
    S().hovered = chain;
    auto each = [](Node* node, auto f) {
        // A handler may add or destroy components, so the loop runs over weak copies and not over
        // the node's own list.
        std::vector<Weak<Component>> components;
        for (const auto& c : node->Components()) {
            components.emplace_back(c.get());
        }
        for (const auto& c : components) {
            if (Component* component = c.Get();
                component != nullptr && component->IsActiveAndEnabled()) {
                f(component);
            }
        }
    };
    // A move from a button to the bare panel around it sends exit to the button alone, as the
    // panel and its parents are in both lists.
    for (const auto& node : old) {
        if (Node* n = node.Get(); n != nullptr && !contains(chain, node)) {
            each(n, [&](Component* c) {
                Send<PointerExitHandler>(c, [&](PointerExitHandler& h) { h.OnPointerExit(event); });
            });
        }
    }
    // Backwards, so that parents are entered before their children; the exits above go from child
    // to parent.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (Node* n = it->Get(); n != nullptr && !contains(old, *it)) {
            each(n, [&](Component* c) {
                Send<PointerEnterHandler>(c,
                                          [&](PointerEnterHandler& h) { h.OnPointerEnter(event); });
            });
        }
    }
}

}  // namespace

Node* EventSystem::Raycast(Vec2 screen) {
    Vec2 world = Camera::Main().ScreenToWorldPoint(screen);
    auto entries = DrawOrder::Collect();
    // Backwards through the draw order, so the graphic on top wins; a blocked one lets the pointer
    // through to those below.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->blocked && it->graphic->RaycastTarget() && it->graphic->Hits(world)) {
            return it->graphic->GetNode();
        }
    }
    return nullptr;
}

void EventSystem::PointerDown(Vec2 screen) {
    // A press that is still open is ended first, at its last recorded position, so its target
    // still gets a release.
    if (S().press.active) {
        PointerUp(S().press.lastPosition);
    }
    Input::SetPointer(true, screen);
    Node* hit = Raycast(screen);
    PointerEvent event{screen, {}, screen};
    UpdateHover(hit, event);
    Press& press = S().press;
    press = Press{.active = true, .pressPosition = screen, .lastPosition = screen};
    press.clickTarget = FindHandler<ClickHandler>(hit);
    press.dragTarget = FindHandler<DragHandler>(hit);
    Component* down = FindHandler<PointerDownHandler>(hit);
    press.pressTarget = down != nullptr ? down : FindHandler<PointerUpHandler>(hit);
    if (press.pressTarget.Get() == nullptr) {
        press.pressTarget = press.clickTarget;
    }
    if (down != nullptr) {
        Send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(event); });
    }
}

void EventSystem::PointerMove(Vec2 screen) {
    Press& press = S().press;
    Input::SetPointer(press.active, screen);
    PointerEvent event{screen, screen - press.lastPosition, press.pressPosition};
    UpdateHover(Raycast(screen), event);
    if (!press.active) {
        return;
    }
    // lastPosition stays at the press until dragging begins, so the first drag event's delta
    // covers the whole way from there.
    if (!press.dragging && Vec2::Distance(screen, press.pressPosition) >= DRAG_THRESHOLD) {
        press.dragging = true;
    }
    if (press.dragging) {
        press.lastPosition = screen;
        if (Component* target = press.dragTarget.Get()) {
            Send<DragHandler>(target, [&](DragHandler& h) { h.OnDrag(event); });
        }
    }
}

void EventSystem::PointerUp(Vec2 screen) {
    Press press = S().press;
    // Cleared before the handlers run, so that a press begun by one of them is not wiped out
    // afterwards.
    S().press = Press{};
    Input::SetPointer(false, screen);
    if (!press.active) {
        return;
    }
    PointerEvent event{screen, screen - press.lastPosition, press.pressPosition};
    if (Component* target = press.pressTarget.Get()) {
        Send<PointerUpHandler>(target, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
    }
    // Looked up after the up handler has run, as it may have changed the scene; the click target's
    // weak reference gives null if it is gone.
    Node* hit = Raycast(screen);
    Component* click = press.clickTarget.Get();
    if (click != nullptr && FindHandler<ClickHandler>(hit) == click) {
        Send<ClickHandler>(click, [&](ClickHandler& h) { h.OnPointerClick(event); });
    }
    UpdateHover(hit, event);
}

void EventSystem::Reset() {
    S() = State{};
}

}  // namespace tabby
