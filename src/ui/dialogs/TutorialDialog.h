#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace tabby {

// The tutorial's explanation in the popup "Tutorial".
class TutorialDialog : public Component {
public:
    // The tutorial's next step: the window moves to the preview.
    std::function<void()> step3;

    // The continue button: closes the popup and goes on with the tutorial.
    void OnContinueClick() const;
};

}  // namespace tabby
