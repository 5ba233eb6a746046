#pragma once

#include "engine/math/Vec2.h"

namespace tabby {

// One pointer event, in screen points (pixels, origin bottom-left, y upward).
struct PointerEvent {
    Vec2 position;
    Vec2 delta;          // movement since the previous event of this press
    Vec2 pressPosition;  // where the press began
};

// Components take pointer events by implementing these. The event system sends
// each event to the nearest component that implements it on the node hit (the
// topmost input-catching graphic under the pointer) or on its parents.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Sent to the handler that took the press, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// Sent, once the pointer has moved past the drag threshold, to the handler
// found at the press, for every move until the release.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};

// Sent when the pointer is released over the same handler that it pressed.
class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

}  // namespace tabby
