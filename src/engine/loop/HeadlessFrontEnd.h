#pragma once

#include "engine/draw/NullRenderer.h"
#include "engine/scene/FrontEnd.h"

namespace tabby {

// The front end of runs without a window: starts each frame's input (keys
// reported between frames become this frame's) and draws through a null
// renderer, so drawing code runs as in a window. Runs whose frames nobody
// looks at (--headless, bots, replays) leave drawing out: the game never reads
// it back (pointer input finds its targets on its own), and it is most of a
// frame.
class HeadlessFrontEnd : public FrontEnd {
public:
    enum class Drawing { NullRenderer, None };

    explicit HeadlessFrontEnd(Drawing drawing = Drawing::NullRenderer) : _drawing(drawing) {}
    void PollInput() override;
    void Draw() override;
    const NullRenderer& GetRenderer() const { return _renderer; }

private:
    Drawing _drawing;
    NullRenderer _renderer;
};

}  // namespace tabby
