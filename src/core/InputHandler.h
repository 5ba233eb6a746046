#pragma once

#include "core/Coord.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Vec2.h"

namespace tabby {

class Grids;
// Takes the pointer's press, drags and release on the board's rectangle and
// passes them on as cells and board-local points. It forwards every gesture;
// the round decides what each one does.
class InputHandler : public Component {
public:
    // (cell, board-local point)
    Event<Coord, Vec2> downGrids;
    // (cell, board-local point, board-local move since the previous event)
    Event<Coord, Vec2, Vec2> dragGrids;
    // (cell, board-local point)
    Event<Coord, Vec2> upGrids;

    // Pointer events at screen points, as the event system delivers them.
    void OnPointerDown(Vec2 screenPos);
    void OnDrag(Vec2 screenPos);
    void OnPointerUp(Vec2 screenPos);

protected:
    void Awake() override;

private:
    Grids* _grids = nullptr;
    Vec2 _lastPos;
};

}  // namespace tabby
