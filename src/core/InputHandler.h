#pragma once

#include "core/Coord.h"
#include "engine/input/PointerHandlers.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

class Grids;
// Takes the pointer's press, drags and release on the board's rectangle and
// passes them on as cells and board-local points. It forwards every gesture;
// the round decides what each one does.
class InputHandler : public Component,
                     public PointerDownHandler,
                     public DragHandler,
                     public PointerUpHandler {
public:
    // (cell, board-local point)
    Event<Coord, Vec2> downGrids;
    // (cell, board-local point, board-local move since the previous event)
    Event<Coord, Vec2, Vec2> dragGrids;
    // (cell, board-local point)
    Event<Coord, Vec2> upGrids;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void Awake() override;

private:
    Grids* _grids = nullptr;
    Vec2 _lastPos;
};

}  // namespace tabby
