/*
 * Converts points between canvas, screen, viewport and a node's local space. World and screen
 * differ by the factor Screen::Scale() alone, with a shared origin; hit tests go from screen to
 * world and then through the inverse of the node's transform.
 */
#include "engine/scene/Camera.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"

namespace tabby {

const Camera& Camera::Main() {
    static const Camera main;
    return main;
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    return world * Screen::Scale();
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return screen / Screen::Scale();
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const {
    return {screen.x / static_cast<float>(Screen::Width()),
            screen.y / static_cast<float>(Screen::Height())};
}

std::optional<Vec2> Camera::ScreenPointToLocalPointInRectangle(const Node& rect,
                                                               Vec2 screen) const {
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        return std::nullopt;
    }
    Affine m = rect.LocalToWorld();
    if (m.a * m.d - m.b * m.c == 0) {
        return std::nullopt;
    }
    Vec2 local = m.Inverse().Apply(ScreenToWorldPoint(screen));
    // A determinant close to 0 passes the check above, yet its inverse can still overflow.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
        return std::nullopt;
    }
    return local;
}

bool Camera::RectangleContainsScreenPoint(const Node& rect, Vec2 screen) const {
    auto local = ScreenPointToLocalPointInRectangle(rect, screen);
    // Testing in local space lets a plain rectangle test serve for transformed nodes too.
    return local && rect.LocalRect().Contains(*local);
}

}  // namespace tabby
