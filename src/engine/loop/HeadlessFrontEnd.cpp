/*
 * Starts the input frame and, unless drawing is turned off, draws the scene through the null
 * renderer.
 */
#include "engine/loop/HeadlessFrontEnd.h"

#include "engine/draw/SceneDrawer.h"
#include "engine/input/Input.h"

namespace tabby {

void HeadlessFrontEnd::PollInput() {
    Input::BeginFrame();
}

void HeadlessFrontEnd::Draw() {
    if (_drawing == Drawing::NullRenderer) {
        SceneDrawer::Draw(_renderer);
    }
}

}  // namespace tabby
