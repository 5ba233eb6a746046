/*
 * Maps points to cells and back by shifting between the centre of the board's rectangle and its
 * lower left corner, then counting in pitches of one cell plus one gap. Screen points go through
 * the camera first. Sizes are read from the board and its rectangle on each call, so nothing here
 * needs refreshing when they change.
 */
#include "core/GridsConvertor.h"

#include "core/Block.h"
#include "core/BoardRules.h"
#include "data/GameError.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/text/Format.h"

namespace tabby {

namespace {

constexpr int WIDTH = GridStateContainer::WIDTH;
constexpr int HEIGHT = GridStateContainer::HEIGHT;

}  // namespace

Grids::Convertor::Convertor(Grids& grids, Node& rect) : _grids(grids), _rect(rect) {}

float Grids::Convertor::Pitch() const {
    return _grids.cellSize + _grids.space;
}

float Grids::Convertor::Threshold(int k) const {
    // With cells of 100 and gaps of 10, cell 0 ends at 105 and cell 1 at 215, so each gap is
    // shared equally by its two neighbours.
    return _grids.cellSize + _grids.space / 2 + static_cast<float>(k) * Pitch();
}

Vec2 Grids::Convertor::HalfSize() const {
    return _rect.Size() / 2;
}

Vec2 Grids::Convertor::GetLocalPositionByScreenPosition(Vec2 screenPos) const {
    std::optional<Vec2> local = Camera::Main().ScreenPointToLocalPointInRectangle(_rect, screenPos);
    if (!local) {
        throw GameError(Format("非法的屏幕坐标({0:F1}, {1:F1})", screenPos.x, screenPos.y));
    }
    return *local;
}

Coord Grids::Convertor::GetCoordByScreenPos(Vec2 screenPos) const {
    Vec2 v = GetLocalPositionByScreenPosition(screenPos) + HalfSize();
    // Cell k spans [t(k-1), t(k)), the first one from the edge itself.
    auto cell = [this](float at, int count) {
        if (at < 0) {
            return -1;
        }
        for (int k = 0; k < count; ++k) {
            if (at < Threshold(k)) {
                return k;
            }
        }
        return -1;
    };
    int x = cell(v.x, WIDTH);
    int y = cell(v.y, HEIGHT);
    return x < 0 || y < 0 ? Coord::Invalid : Coord{x, y};
}

Coord Grids::Convertor::GetCoordByLocalPos(Vec2 localPos) const {
    Vec2 v = localPos + HalfSize();
    auto cell = [this](float at, int count) {
        for (int k = 0; k < count; ++k) {
            // There is no lower limit, so a point at -40 gives cell 0. The comparison also takes
            // in the threshold itself: exactly 105 is cell 0 here but cell 1 in
            // GetCoordByScreenPos.
            if (at <= Threshold(k)) {
                return k;
            }
        }
        return -1;
    };
    int x = cell(v.x, WIDTH);
    int y = cell(v.y, HEIGHT);
    return x < 0 || y < 0 ? Coord::Invalid : Coord{x, y};
}

Vec2 Grids::Convertor::GetLocalPositionByCoord(Coord coord) const {
    float p = Pitch();
    Vec2 half = HalfSize();
    // On a board 870 wide, column 0 is centred at 50 - 435 = -385.
    return {_grids.cellSize / 2 + p * static_cast<float>(coord.x) - half.x,
            _grids.cellSize / 2 + p * static_cast<float>(coord.y) - half.y};
}

Vec2 Grids::Convertor::GetLocalPositionByCoord(Coord coord, int length) const {
    return GetLocalPositionByCoord(coord) + Vec2{Pitch() * static_cast<float>(length - 1) / 2, 0};
}

Coord Grids::Convertor::GetCoordByBlock(const Block& block) const {
    // Searches the live cell table, so a block that has left it is not found even while its object
    // is still on screen.
    Coord head = BoardRules(_grids.gridStateContainer).Find(block);
    if (head == Coord::Invalid) {
        throw GameError("不存在的方块");
    }
    return head;
}

}  // namespace tabby
