/*
 * Turns pointer input into handler calls on scene nodes. Events come in directly or through Post
 * and DeliverPosted; a raycast finds the node hit, FindHandler climbs from it to a handler, and
 * SendAll calls the matching handlers there. The press, the hovered chain and the posted queue
 * live in one static State without locks, so calls belong on one thread. PointerDown fixes the
 * targets for later drags, the release and the click, and holds them weakly because nodes may be
 * destroyed in between.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"

namespace tabby {

namespace {

struct Press {
    bool active = false;
    bool dragging = false;
    Vec2 pressPosition;
    // After the press it moves on only while dragging, so the first drag event carries the whole
    // way since the press.
    Vec2 lastPosition;
    // The nodes whose handlers took the press, get the click and the drags.
    Weak<Node> pressTarget{};
    Weak<Node> clickTarget{};
    Weak<Node> dragTarget{};
};

struct Posted {
    EventSystem::Kind kind;
    Vec2 screen;
};

struct State {
    Press press;
    // From the node hit up to its root, innermost first.
    std::vector<Weak<Node>> hovered;
    std::vector<Posted> posted;
};

EventSystem::Watcher& TheWatcher() {
    static EventSystem::Watcher watcher;
    return watcher;
}

void Watch(EventSystem::Kind kind, Vec2 screen) {
    if (const EventSystem::Watcher& watcher = TheWatcher()) {
        watcher(kind, screen);
    }
}

State& S() {
    static State state;
    return state;
}

// The nearest node, from `node` up through its parents, with an active handler
// of that kind.
template <class Handler>
Node* FindHandler(Node* node) {
    for (; node != nullptr; node = node->Parent()) {
        for (const auto& c : node->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr) {
                return node;
            }
        }
    }
    return nullptr;
}

// Calls `f` with each active component of `node`; handlers may add or destroy
// components meanwhile, so it walks a snapshot.
template <class F>
void EachComponent(Node* node, F f) {
    std::vector<Weak<Component>> components;
    for (const auto& c : node->Components()) {
        components.emplace_back(c.get());
    }
    for (const auto& c : components) {
        // An earlier handler may have destroyed or disabled this component since the snapshot.
        if (Component* component = c.Get();
            component != nullptr && component->IsActiveAndEnabled()) {
            f(component);
        }
    }
}

template <class Handler, class Call>
void Send(Component* target, Call call) {
    // Handler interfaces sit beside Component in a class such as Button, so this cast goes across
    // the hierarchy and needs dynamic_cast.
    auto* handler = dynamic_cast<Handler*>(target);
    if (handler == nullptr || !target->IsActiveAndEnabled()) {
        return;
    }
    try {
        call(*handler);
    } catch (const std::exception& e) {
        // Caught per component, so the node's other handlers still get the event.
        Log::Exception(e, "pointer event on " + target->GetNode()->Name());
    }
}

// Every handler of the kind on the node gets the event, as a button's action,
// its sound and its press feedback all answer one tap.
template <class Handler, class Call>
void SendAll(Node* node, Call call) {
    if (node != nullptr) {
        EachComponent(node, [&](Component* c) { Send<Handler>(c, call); });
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
    // The stored chain is replaced before handlers run, and both loops below use local lists, so a
    // handler that causes another pointer event or a Reset does not disturb them.
    auto old = std::move(S().hovered);
    S().hovered = chain;
    // Moving from child B to child C of the same parent sends exit to B and enter to C; the
    // parent, being in both chains, gets neither.
    for (const auto& node : old) {
        if (Node* n = node.Get(); n != nullptr && !contains(chain, node)) {
            SendAll<PointerExitHandler>(n, [&](PointerExitHandler& h) { h.OnPointerExit(event); });
        }
    }
    // Walked backwards, so that parents get enter before their children.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (Node* n = it->Get(); n != nullptr && !contains(old, *it)) {
            SendAll<PointerEnterHandler>(n,
                                         [&](PointerEnterHandler& h) { h.OnPointerEnter(event); });
        }
    }
}

}  // namespace

Node* EventSystem::Raycast(Vec2 screen) {
    Vec2 world = Camera::Main().ScreenToWorldPoint(screen);
    Graphic* hit = DrawOrder::Topmost([world](const DrawEntry& entry) {
        return !entry.blocked && entry.graphic->RaycastTarget() &&
               (!entry.clip || entry.clip->Contains(world)) && entry.graphic->Hits(world);
    });
    return hit != nullptr ? hit->GetNode() : nullptr;
}

void EventSystem::PointerDown(Vec2 screen) {
    Watch(Kind::Down, screen);
    if (S().press.active) {
        // The unfinished press ends at its last recorded position. Calling Release rather than
        // PointerUp keeps this from the watcher, so replaying the Down alone repeats both steps.
        Release(S().press.lastPosition);
    }
    Input::SetPointer(true, screen);
    Node* hit = Raycast(screen);
    PointerEvent event{screen, {}, screen};
    UpdateHover(hit, event);
    Press& press = S().press;
    press = Press{.active = true, .pressPosition = screen, .lastPosition = screen};
    // The targets are looked up before the down event is sent, as its handlers may change the
    // tree.
    press.clickTarget = FindHandler<ClickHandler>(hit);
    press.dragTarget = FindHandler<DragHandler>(hit);
    Node* down = FindHandler<PointerDownHandler>(hit);
    // A down handler on a parent wins over a nearer node that has just an up handler.
    press.pressTarget = down != nullptr ? down : FindHandler<PointerUpHandler>(hit);
    if (press.pressTarget.Get() == nullptr) {
        press.pressTarget = press.clickTarget;
    }
    SendAll<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(event); });
}

void EventSystem::PointerMove(Vec2 screen) {
    Watch(Kind::Move, screen);
    Press& press = S().press;
    Input::SetPointer(press.active, screen);
    PointerEvent event{screen, screen - press.lastPosition, press.pressPosition};
    UpdateHover(Raycast(screen), event);
    if (!press.active) {
        return;
    }
    // With a press at x 100, a move to 104 stays below the threshold of 6; the next, to 107,
    // starts the drag with a delta of 7, as lastPosition is still 100.
    if (!press.dragging && Vec2::Distance(screen, press.pressPosition) >= DRAG_THRESHOLD) {
        press.dragging = true;
    }
    if (press.dragging) {
        press.lastPosition = screen;
        SendAll<DragHandler>(press.dragTarget.Get(), [&](DragHandler& h) { h.OnDrag(event); });
    }
}

void EventSystem::PointerUp(Vec2 screen) {
    Watch(Kind::Up, screen);
    Release(screen);
}

void EventSystem::Release(Vec2 screen) {
    Press press = S().press;
    // Cleared before any handler runs, so a press that a handler starts is not wiped afterwards.
    S().press = Press{};
    Input::SetPointer(false, screen);
    if (!press.active) {
        return;
    }
    PointerEvent event{screen, screen - press.lastPosition, press.pressPosition};
    SendAll<PointerUpHandler>(press.pressTarget.Get(),
                              [&](PointerUpHandler& h) { h.OnPointerUp(event); });
    // Cast after the up handlers, so the click is judged on the scene as they left it. Having
    // dragged does not rule out the click.
    Node* hit = Raycast(screen);
    Node* click = press.clickTarget.Get();
    if (click != nullptr && FindHandler<ClickHandler>(hit) == click) {
        SendAll<ClickHandler>(click, [&](ClickHandler& h) { h.OnPointerClick(event); });
    }
    UpdateHover(hit, event);
}

void EventSystem::Deliver(Kind kind, Vec2 screen) {
    switch (kind) {
        case Kind::Down:
            PointerDown(screen);
            break;
        case Kind::Move:
            PointerMove(screen);
            break;
        case Kind::Up:
            PointerUp(screen);
            break;
    }
}

void EventSystem::Post(Kind kind, Vec2 screen) {
    S().posted.push_back({kind, screen});
}

void EventSystem::DeliverPosted() {
    // Handlers may post again; that waits for the next frame.
    std::vector<Posted> posted = std::move(S().posted);
    // A moved-from vector has unspecified contents, hence the clear.
    S().posted.clear();
    for (const Posted& event : posted) {
        Deliver(event.kind, event.screen);
    }
}

bool EventSystem::HasPosted() {
    return !S().posted.empty();
}

void EventSystem::SetWatcher(Watcher watcher) {
    TheWatcher() = std::move(watcher);
}

void EventSystem::Reset() {
    // The watcher lives outside State and stays set.
    S() = State{};
}

}  // namespace tabby
