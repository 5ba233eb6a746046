#include "core/InputHandler.h"

#include "core/Grids.h"
#include "core/GridsConvertor.h"
#include "engine/Node.h"

namespace tabby {

void InputHandler::Awake() {
    _grids = GetNode()->GetComponent<Grids>();
}

void InputHandler::OnPointerDown(Vec2 screenPos) {
    Coord cell = _grids->convertor->GetCoordByScreenPos(screenPos);
    Vec2 local = _grids->convertor->GetLocalPositionByScreenPosition(screenPos);
    _lastPos = local;
    downGrids.Invoke(cell, local);
}

void InputHandler::OnDrag(Vec2 screenPos) {
    Coord cell = _grids->convertor->GetCoordByScreenPos(screenPos);
    Vec2 local = _grids->convertor->GetLocalPositionByScreenPosition(screenPos);
    Vec2 delta = local - _lastPos;
    _lastPos = local;
    dragGrids.Invoke(cell, local, delta);
}

void InputHandler::OnPointerUp(Vec2 screenPos) {
    Coord cell = _grids->convertor->GetCoordByScreenPos(screenPos);
    Vec2 local = _grids->convertor->GetLocalPositionByScreenPosition(screenPos);
    upGrids.Invoke(cell, local);
}

}  // namespace tabby
