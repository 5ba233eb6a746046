#pragma once

namespace tabby {

// What a window (or a headless driver) does around each frame.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Start of the frame: deliver input events.
    virtual void PollInput() = 0;
    // End of the frame, after destroyed objects are freed.
    virtual void Draw() = 0;
};

}  // namespace tabby
