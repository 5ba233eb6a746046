#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Event.h"

namespace tabby {

// The window in pixels and how the design canvas sits in it.
//
// Screen points are pixels with the origin at the bottom-left, y upward. The
// canvas is the design size (1080 x 1920) scaled as large as fits the window
// and extended along the window's longer side, so it always covers the whole
// window: one canvas unit is Scale() pixels, canvas (0, 0) is the window's
// bottom-left corner. The design area proper is centred in CanvasSize().
class Screen {
public:
    static constexpr Vec2 DESIGN_SIZE{1080, 1920};

    static int Width();
    static int Height();
    // The front end reports the window's drawable size; tests set their own.
    static void SetSize(int width, int height);
    // Pixels per canvas unit.
    static float Scale();
    static Vec2 CanvasSize();
    // The part of the screen not covered by notches or system bars, in pixels.
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    // Raised when the size changes.
    static Event<>& Resized();
};

}  // namespace tabby
