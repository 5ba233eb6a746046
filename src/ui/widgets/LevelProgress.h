#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace tabby {

class Image;
class Text;

// The in-round level bar: the fill is the progress within the current level,
// the texts at its ends the current and the next level.
class LevelProgress : public Component {
public:
    static constexpr float ANIMATION_SECONDS = 1.0f;

    // --- Scene-assigned ----------------------------------------------------
    Image* progress = nullptr;
    Text* leftText = nullptr;
    Text* rightText = nullptr;

    float Value() const;
    // The fill; each text turns white with an outline once the fill covers it.
    void SetValue(float value);
    // The level read back from the left text.
    int Level() const;
    void SetLevel(int level);
    void ClearProgress();
    // Runs the bar to `value` over a second: the whole part is the levels to
    // pass (each raises the level once), the fraction the fill in the last.
    void SetProgress(float value, std::function<void()> onDone);

private:
    static void Paint(Text* text, bool covered);
};

}  // namespace tabby
