#pragma once

#include <functional>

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
    enum class Kind { Down, Move, Up };

    static void PointerDown(Vec2 screen);
    static void PointerMove(Vec2 screen);
    static void PointerUp(Vec2 screen);
    static void Deliver(Kind kind, Vec2 screen);
    // The pointer as keys and the pad move it: what a frame's update posts is
    // delivered at the next frame's input step, where the mouse's events come,
    // so that a recording of the events delivered plays the same game again.
    static void Post(Kind kind, Vec2 screen);
    // Front ends call this first in their input step.
    static void DeliverPosted();
    static bool HasPosted();
    // Sees every pointer event as it is delivered (a recorder); none by default.
    using Watcher = std::function<void(Kind kind, Vec2 screen)>;
    static void SetWatcher(Watcher watcher);
    // The node of the topmost graphic under the screen point that is a raycast
    // target in a group that blocks input; nullptr when there is none.
    static Node* Raycast(Vec2 screen);
    // Ends the press without events and forgets the hovered nodes and the
    // posted events.
    static void Reset();

private:
    // The release, without telling the watcher: a press over a press ends the
    // first one as part of the second.
    static void Release(Vec2 screen);
};

}  // namespace tabby
