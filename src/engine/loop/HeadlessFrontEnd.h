#pragma once

#include "engine/draw/NullRenderer.h"
#include "engine/loop/FrontEnd.h"

namespace tabby {

// The front end of runs without a window: starts each frame's input (keys
// reported between frames become this frame's) and draws through a null
// renderer, so drawing code runs as in a window.
class HeadlessFrontEnd : public FrontEnd {
public:
    void PollInput() override;
    void Draw() override;
    const NullRenderer& GetRenderer() const { return _renderer; }

private:
    NullRenderer _renderer;
};

}  // namespace tabby
