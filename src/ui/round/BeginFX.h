#pragma once

#include "engine/scene/Component.h"

namespace tabby {

class Text;

// The best-score banner shown at the start of a round; it shows for a while
// and then removes itself.
class BeginFX : public Component {
public:
    static constexpr float SHOW_SECONDS = 2.0f;

    Text* scoreText = nullptr;

    void SetBest(int best);

protected:
    void Start() override;
};

}  // namespace tabby
