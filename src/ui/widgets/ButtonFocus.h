#pragma once

#include <functional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace tabby {

class Button;
class FocusRing;

// The buttons from the keys and the game pad: the arrows move a focus ring
// between the buttons the pointer could press (active, interactable, with
// nothing over them: those of the topmost open dialog or screen), to the
// nearest one in the arrow's direction; Enter or Space (a pad's A) presses the
// one focused, by a press and release posted to the event system, as a tap
// would. The back key is left to what closes views. Its node is a canvas of
// its own over every other, holding the ring.
class ButtonFocus : public Component {
public:
    // While this holds the keys are another's (the board's); unset, never.
    std::function<bool()> standAside;

    // The button focused; nullptr while none is.
    Button* Focused() const { return _focused.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    // The buttons the pointer could press, and their screen centres.
    struct Reachable {
        Button* button;
        Vec2 centre;
    };
    static std::vector<Reachable> FindReachable();
    void Move(const std::vector<Reachable>& buttons, Vec2 direction);

    FocusRing* _ring = nullptr;
    Weak<Button> _focused;
};

}  // namespace tabby
