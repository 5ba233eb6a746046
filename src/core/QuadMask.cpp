/*
 * Frames a rectangular window with four dark rectangles, built once and then resized on each call.
 * Set turns screen points into the node's local space, clamps the window to the screen and hands
 * each shade two corners. Nothing here follows later changes of screen size or node scale, so Set
 * must be called again after them.
 */
#include "core/QuadMask.h"

#include <algorithm>
#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Image.h"

namespace tabby {

void QuadMask::Build() {
    const char* names[] = {"Below", "Above", "Left", "Right"};
    for (size_t i = 0; i < _shades.size(); ++i) {
        Node* shade = GetNode()->AddChild(names[i]);
        // With the pivot at the lower left, Place can use its `from` corner as the position
        // unchanged.
        shade->SetPivot({0, 0});
        shade->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        auto* image = shade->AddComponent<Image>();
        image->SetColor(color);
        image->SetRaycastTarget(false);
        _shades[i] = Weak<Node>(shade);
    }
}

void QuadMask::Place(Node& shade, Vec2 from, Vec2 to) {
    Vec2 size{std::max(0.0f, to.x - from.x), std::max(0.0f, to.y - from.y)};
    shade.SetSize(size);
    shade.SetLocalPosition(from);
    shade.SetActive(size.x > 0 && size.y > 0);
}

void QuadMask::Set(Rect screenRect) {
    if (_shades[0].Get() == nullptr) {
        Build();
    }
    _window = screenRect;
    Node& node = *GetNode();
    const Camera& camera = Camera::Main();
    auto local = [&](Vec2 screen) {
        return node.InverseTransformPoint(camera.ScreenToWorldPoint(screen));
    };
    Vec2 screenMin = local({0, 0});
    Vec2 screenMax =
        local({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    // The window, kept within the screen so the shades never overlap.
    Vec2 min = local(screenRect.Min());
    Vec2 max = local(screenRect.Max());
    min = {std::clamp(min.x, screenMin.x, screenMax.x),
           std::clamp(min.y, screenMin.y, screenMax.y)};
    // Clamping max from min upwards turns a window wholly off the screen into an empty one, never
    // a reversed one.
    max = {std::clamp(max.x, min.x, screenMax.x), std::clamp(max.y, min.y, screenMax.y)};
    Place(*_shades[0].Get(), screenMin, {screenMax.x, min.y});
    Place(*_shades[1].Get(), {screenMin.x, max.y}, screenMax);
    Place(*_shades[2].Get(), {screenMin.x, min.y}, {min.x, max.y});
    Place(*_shades[3].Get(), {max.x, min.y}, {screenMax.x, max.y});
}

}  // namespace tabby
