#pragma once

namespace tabby {

// One clearing pass of a turn, as the round counted and scored it.
struct ClearPass {
    // Rows cleared so far in the turn, this pass included.
    int combo = 0;
    // The score multiplier of that combo.
    int mul = 0;
    // Rows this pass cleared.
    int rows = 0;
    // Points this pass added to the score.
    int points = 0;
};

}  // namespace tabby
