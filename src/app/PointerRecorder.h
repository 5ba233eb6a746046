#pragma once

#include "app/InputRecording.h"

namespace tabby {

// Adds every pointer event the event system delivers to the recording while
// it lives: the mouse's and those the keys and the game pad post. Events come
// in a frame's input step, so each is recorded with the frames run before that
// frame, which is when a replay delivers it. The recording must outlive it.
class PointerRecorder {
public:
    explicit PointerRecorder(InputRecording& recording);
    ~PointerRecorder();
    PointerRecorder(const PointerRecorder&) = delete;
    PointerRecorder& operator=(const PointerRecorder&) = delete;
};

}  // namespace tabby
