#pragma once

#include <functional>

namespace tabby {

class Object;
class Tween;

// Runs a level bar from `from` (its fill, 0 to 1) to `to` over `seconds`: the
// whole part of `to` is the levels to pass, its fraction the fill in the last.
// At every step `setFill` hears the fill within the current level, and
// `levelUp` runs once for each whole number the bar reaches for the first time.
// The tween belongs to `target` and dies with it.
Tween& TweenLevelFill(Object* target, float from, float to, float seconds,
                      std::function<void(float)> setFill, std::function<void()> levelUp);

}  // namespace tabby
