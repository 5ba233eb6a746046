#pragma once

namespace tabby {

class Renderer;

// Draws the current engine's scene through a renderer into a window of the
// screen's size (Screen::Width() x Screen::Height()).
class SceneDrawer {
public:
    static void Draw(Renderer& renderer);
};

}  // namespace tabby
