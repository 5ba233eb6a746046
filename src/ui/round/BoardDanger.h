#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/RoutineHandle.h"

namespace tabby {

class Image;

// The board's own warning while a cat lies in its top rows: a tint over those
// rows that swells and ebbs, once in PULSE_SECONDS, and is gone once the board
// is low again. Slow enough never to read as flashing.
class BoardDanger : public Component {
public:
    static constexpr float PULSE_SECONDS = 1.2f;
    static constexpr float LOW_ALPHA = 0.35f;
    static constexpr float HIGH_ALPHA = 0.8f;
    // The tint's alpha changes 15 times a second, by at most 0.08 a time: a
    // smooth swell still, and a window that shows nothing else draws the
    // blended band a quarter as often as at 60 frames a second.
    static constexpr float REDRAW_INTERVAL = 1.0f / 15;

    // --- Scene-assigned ----------------------------------------------------
    // The tint, on a node of its own that is inactive while the board is low.
    Image* tint = nullptr;

    void Show(bool danger);

private:
    Routine Pulse();

    bool _showing = false;
    RoutineHandle _pulse;
};

}  // namespace tabby
