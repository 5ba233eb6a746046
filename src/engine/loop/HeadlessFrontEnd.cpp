#include "engine/loop/HeadlessFrontEnd.h"

#include "engine/input/Input.h"
#include "engine/draw/SceneDrawer.h"

namespace tabby {

void HeadlessFrontEnd::PollInput() {
    Input::BeginFrame();
}

void HeadlessFrontEnd::Draw() {
    SceneDrawer::Draw(_renderer);
}

}  // namespace tabby
