#pragma once

#include <array>

#include "engine/base/Object.h"
#include "engine/draw/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace tabby {

class Node;

// A shade over the whole screen with one see-through window: four dark
// rectangles, below, above, left and right of the window, reaching the
// screen's edges. The shade lets the pointer through; whoever wants taps on
// it puts a catcher of their own over it.
class QuadMask : public Component {
public:
    // The shade's colour (scene-assigned before the first Set).
    Color color = Color::Hex(0x000000, 0.7f);

    // Makes the screen rectangle (screen points, origin bottom-left) the
    // window; a rectangle reaching past the screen leaves no shade on that side.
    void Set(Rect screenRect);
    // The window last set, in screen points.
    Rect Window() const { return _window; }

private:
    // Makes the four rectangles on first use.
    void Build();
    // One shade rectangle between two corners in the mask's own space.
    static void Place(Node& shade, Vec2 from, Vec2 to);

    std::array<Weak<Node>, 4> _shades;
    Rect _window;
};

}  // namespace tabby
