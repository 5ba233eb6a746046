/*
 * Delivers posted events before Input begins its frame, so input changes they report already count
 * in this frame.
 */
#include "engine/loop/HeadlessFrontEnd.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SceneDrawer.h"

namespace tabby {

void HeadlessFrontEnd::PollInput() {
    EventSystem::DeliverPosted();
    Input::BeginFrame();
}

void HeadlessFrontEnd::Draw() {
    if (_drawing == Drawing::NullRenderer) {
        SceneDrawer::Draw(_renderer);
    }
}

}  // namespace tabby
