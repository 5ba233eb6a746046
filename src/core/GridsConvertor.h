#pragma once

#include "core/Coord.h"
#include "core/Grids.h"
#include "engine/math/Vec2.h"

namespace tabby {

class Block;

// Converts between screen points, board-local points and cells. Board-local
// points have their origin at the centre of the board's rectangle, y upward.
class Grids::Convertor {
public:
    Convertor(Grids& grids, Node& rect);

    // Through the main camera. Throws GameError "非法的屏幕坐标(x, y)" when the point cannot be
    // converted.
    Vec2 GetLocalPositionByScreenPosition(Vec2 screenPos) const;
    // The cell under a screen point, or Coord::Invalid off the board.
    Coord GetCoordByScreenPos(Vec2 screenPos) const;
    // The cell nearest to a board-local point (snapping a dragged block); points
    // left of or below the board give column or row 0, points beyond the far
    // edges Coord::Invalid.
    Coord GetCoordByLocalPos(Vec2 localPos) const;
    Vec2 GetLocalPositionByCoord(Coord coord) const;
    // The centre of a block of that length whose head is at coord.
    Vec2 GetLocalPositionByCoord(Coord coord, int length) const;
    // The head cell of a block on the board; throws GameError "不存在的方块"
    // when the table does not hold it.
    Coord GetCoordByBlock(const Block& block) const;

private:
    float Pitch() const;
    // The middle of the gap after cell k, measured from the board's edge.
    float Threshold(int k) const;
    Vec2 HalfSize() const;

    Grids& _grids;
    Node& _rect;
};

}  // namespace tabby
