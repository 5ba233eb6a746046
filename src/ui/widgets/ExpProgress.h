#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace tabby {

class Image;
class Text;

// The player's experience bar on the home and the end board: the fill is the
// progress within the experience level, the text the level.
class ExpProgress : public Component {
public:
    static constexpr float ANIMATION_SECONDS = 1.2f;

    // --- Scene-assigned ----------------------------------------------------
    Image* progress = nullptr;
    Text* leftText = nullptr;

    // The level read back from the text.
    int Level() const;
    void SetLevel(int level);
    float Value() const;
    void SetValue(float value);
    // Runs the bar evenly to `value`: the whole part is the levels to gain (each
    // raises the level once), the fraction the fill in the last one. `onDone`
    // (may be empty) runs when it gets there.
    void SetProgress(float value, std::function<void()> onDone);
    void ClearProgress();
};

}  // namespace tabby
