#pragma once

#include "engine/math/Vec2.h"

namespace tabby {

class Node;

// Routes the pointer (the mouse is the finger) to the scene's components
// through the handlers of PointerHandlers.h:
//
//   down   to the nearest down, up or click handler at the topmost
//          input-catching node under the pointer (see Raycast);
//   drag   once the pointer has moved DRAG_THRESHOLD pixels from the press, to
//          the nearest drag handler found at the press, for every move;
//   up     to the handler that took the down, wherever the pointer is;
//   click  when the nearest click handler under the release is the one found
//          under the press;
//   enter and exit as the pointer comes over or leaves a node or its parents.
//
// Each event goes to every handler of its kind on the node found, so that a
// button's action, its sound and its press feedback all answer one tap.
// Front ends call the three entry points during the frame's input step; tests
// call them between frames. Handlers that are not active and enabled get
// nothing; a handler that throws is logged and the event goes no further up.
class EventSystem {
public:
    static constexpr float DRAG_THRESHOLD = 6;

    static void PointerDown(Vec2 screen);
    static void PointerMove(Vec2 screen);
    static void PointerUp(Vec2 screen);
    // The node of the topmost graphic under the screen point that is a raycast
    // target in a group that blocks input; nullptr when there is none.
    static Node* Raycast(Vec2 screen);
    // Ends the press without events and forgets the hovered nodes.
    static void Reset();
};

}  // namespace tabby
