/*
 * Turns pointer events into board events, converting each point twice, to a cell and to a local
 * point. It needs a Grids on the same node whose Awake has already made the convertor.
 */
#include "core/InputHandler.h"

#include "core/Grids.h"
#include "core/GridsConvertor.h"
#include "engine/scene/Node.h"

namespace tabby {

void InputHandler::Awake() {
    _grids = GetNode()->GetComponent<Grids>();
}

void InputHandler::OnPointerDown(const PointerEvent& event) {
    // Off the board the cell is Coord::Invalid, and the event is still sent.
    Coord cell = _grids->convertor->GetCoordByScreenPos(event.position);
    Vec2 local = _grids->convertor->GetLocalPositionByScreenPosition(event.position);
    _lastPos = local;
    downGrids.Invoke(cell, local);
}

void InputHandler::OnDrag(const PointerEvent& event) {
    Coord cell = _grids->convertor->GetCoordByScreenPos(event.position);
    Vec2 local = _grids->convertor->GetLocalPositionByScreenPosition(event.position);
    Vec2 delta = local - _lastPos;
    // Stored before the listeners run, so each delta covers just one step.
    _lastPos = local;
    dragGrids.Invoke(cell, local, delta);
}

void InputHandler::OnPointerUp(const PointerEvent& event) {
    Coord cell = _grids->convertor->GetCoordByScreenPos(event.position);
    Vec2 local = _grids->convertor->GetLocalPositionByScreenPosition(event.position);
    upGrids.Invoke(cell, local);
}

}  // namespace tabby
