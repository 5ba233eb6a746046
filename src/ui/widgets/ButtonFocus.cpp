#include "ui/widgets/ButtonFocus.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "ui/widgets/FocusRing.h"

namespace tabby {

void ButtonFocus::Awake() {
    _ring = GetNode()->AddChild("FocusRing")->AddComponent<FocusRing>();
}

namespace {

// Nothing lies over the control's middle.
std::optional<Vec2> ReachableCentre(const Component& control) {
    Node* node = control.GetNode();
    if (!control.IsActiveAndEnabled()) {
        return std::nullopt;
    }
    Vec2 centre =
        Camera::Main().WorldToScreenPoint(node->TransformPoint(node->LocalRect().Center()));
    Node* hit = EventSystem::Raycast(centre);
    if (hit == nullptr || !(hit == node || hit->IsChildOf(node))) {
        return std::nullopt;
    }
    return centre;
}

}  // namespace

ButtonFocus* ButtonFocus::Create() {
    Node* root = Engine::Current().CreateRoot("ButtonFocus");
    root->AddComponent<Canvas>()->SetSortingOrder(SORTING_ORDER);
    return root->AddComponent<ButtonFocus>();
}

Node* ButtonFocus::Focused() const {
    Component* control = _focused.Get();
    return control != nullptr ? control->GetNode() : nullptr;
}

std::vector<ButtonFocus::Reachable> ButtonFocus::FindReachable() {
    std::vector<Reachable> found;
    auto add = [&found](Component& control) {
        if (std::optional<Vec2> centre = ReachableCentre(control)) {
            found.push_back({&control, *centre});
        }
    };
    for (Node* root : Engine::Current().Roots()) {
        for (Button* button : root->GetComponentsInChildren<Button>()) {
            if (button->Interactable()) {
                add(*button);
            }
        }
        for (InputField* field : root->GetComponentsInChildren<InputField>()) {
            add(*field);
        }
    }
    return found;
}

void ButtonFocus::Update() {
    bool left = Input::KeyWentDown(Input::LEFT_KEY);
    bool right = Input::KeyWentDown(Input::RIGHT_KEY);
    bool up = Input::KeyWentDown(Input::UP_KEY);
    bool down = Input::KeyWentDown(Input::DOWN_KEY);
    // A space typed into a text box is text.
    bool confirm = Input::KeyWentDown(Input::ENTER_KEY) ||
                   (Input::KeyWentDown(Input::SPACE_KEY) && InputField::Focused() == nullptr);
    bool arrow = left || right || up || down;
    // Until the first key the buttons are the pointer's alone.
    if (_focused.Get() == nullptr && !arrow && !confirm) {
        _ring->Hide();
        return;
    }
    if (standAside && standAside()) {
        _focused = Weak<Component>();
        _ring->Hide();
        return;
    }
    std::vector<Reachable> buttons = FindReachable();
    const Reachable* focused = nullptr;
    for (const Reachable& reachable : buttons) {
        if (reachable.control == _focused.Get()) {
            focused = &reachable;
        }
    }
    if (focused == nullptr) {
        // The first key, or the focused button has gone (its dialog closed,
        // another over it): the focus comes to the button nearest the middle
        // of the screen, and this key does nothing more.
        _focused = Weak<Component>();
        if (arrow || confirm) {
            Move(buttons, {0, 0});
        }
    } else if (arrow) {
        Move(buttons, {static_cast<float>(right) - static_cast<float>(left),
                       static_cast<float>(up) - static_cast<float>(down)});
    } else if (confirm) {
        EventSystem::Post(EventSystem::Kind::Down, focused->centre);
        EventSystem::Post(EventSystem::Kind::Up, focused->centre);
    }
    if (Node* node = Focused()) {
        _ring->Surround(*node);
    } else {
        _ring->Hide();
    }
}

// The nearest button in the direction, straying from it counting double; with
// no direction, the nearest to the middle of the screen. The focus stays where
// no button lies that way.
void ButtonFocus::Move(const std::vector<Reachable>& buttons, Vec2 direction) {
    bool any = direction.x != 0 || direction.y != 0;
    Vec2 from{static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2};
    for (const Reachable& reachable : buttons) {
        if (any && reachable.control == _focused.Get()) {
            from = reachable.centre;
        }
    }
    float best = std::numeric_limits<float>::max();
    for (const Reachable& reachable : buttons) {
        Vec2 d = reachable.centre - from;
        float along = d.x * direction.x + d.y * direction.y;
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        float cost = any ? along + 2 * across : d.x * d.x + d.y * d.y;
        if ((!any || along > 0) && reachable.control != _focused.Get() && cost < best) {
            best = cost;
            _focused = Weak<Component>(reachable.control);
        }
    }
}

}  // namespace tabby
