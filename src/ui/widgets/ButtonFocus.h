#pragma once

#include <functional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace tabby {

class FocusRing;
class Node;

// The buttons from the keys and the game pad: the arrows move a focus ring
// between the buttons and text boxes the pointer could press (active,
// interactable, with nothing over them: those of the topmost open dialog or
// screen), to the nearest one in the arrow's direction; Enter or Space (a
// pad's A) presses the one focused, by a press and release posted to the event
// system, as a tap would (a text box so pressed takes the typing; Space then
// types). The back key is left to what closes views. Its node is a canvas of
// its own over every other, holding the ring.
class ButtonFocus : public Component {
public:
    // Over the desktop's overlays.
    static constexpr int SORTING_ORDER = 2000;

    // Its own root, over every other canvas.
    static ButtonFocus* Create();

    // While this holds the keys are another's (the board's); unset, never.
    std::function<bool()> standAside;

    // The node of the button or text box focused; nullptr while none is.
    Node* Focused() const;

protected:
    void Awake() override;
    void Update() override;

private:
    // The buttons and text boxes the pointer could press, and their screen centres.
    struct Reachable {
        Component* control;
        Vec2 centre;
    };
    static std::vector<Reachable> FindReachable();
    void Move(const std::vector<Reachable>& buttons, Vec2 direction);

    FocusRing* _ring = nullptr;
    Weak<Component> _focused;
};

}  // namespace tabby
