#pragma once

#include "ui/views/UIBehaviour.h"

namespace tabby {

// Replays a view's show animation from its beginning every time the view is
// shown: the view grows from a little smaller to its size, and its canvas
// group (if it has one) fades in.
class TweenOnUIShow : public UIBehaviour {
public:
    static constexpr float SECONDS = 0.25f;
    static constexpr float START_SCALE = 0.85f;

    void OnUIShow(const UIArgs& args) override;
};

}  // namespace tabby
