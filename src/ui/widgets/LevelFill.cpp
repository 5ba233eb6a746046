/*
 * Splits one running number into a fill and a count of levels passed, so a single tween can cross
 * several levels.
 */
#include "ui/widgets/LevelFill.h"

#include <cmath>
#include <memory>

#include "engine/scene/Tweens.h"

namespace tabby {

Tween& TweenLevelFill(Object* target, float from, float to, float seconds,
                      std::function<void(float)> setFill, std::function<void()> levelUp) {
    // Shared, so that copies of the callback keep one count.
    auto passed = std::make_shared<int>(0);
    return Tweens::To(
        from, to, seconds,
        [passed, from, setFill = std::move(setFill), levelUp = std::move(levelUp)](float working) {
            setFill(working - std::floor(working));
            int whole = static_cast<int>(std::floor(working)) - static_cast<int>(std::floor(from));
            // A long frame may step from 0.9 to 2.1; the loop then runs levelUp twice.
            while (*passed < whole) {
                ++*passed;
                levelUp();
            }
        },
        target);
}

}  // namespace tabby
