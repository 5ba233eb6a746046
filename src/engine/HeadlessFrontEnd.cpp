/*
 * Polling only opens a new input frame, and drawing sends the scene to the front end's own
 * renderer.
 */
#include "engine/HeadlessFrontEnd.h"

#include "engine/Input.h"
#include "engine/SceneDrawer.h"

namespace tabby {

void HeadlessFrontEnd::PollInput() {
    Input::BeginFrame();
}

void HeadlessFrontEnd::Draw() {
    SceneDrawer::Draw(_renderer);
}

}  // namespace tabby
