#pragma once

namespace tabby {

// The round's current phase; it is also the interlock between the round's routine, the input and
// the tools.
enum class GameState : int {
    Wait = 0,
    Down = 1,
    Drag = 2,
    Up = 3,
    Drop = 4,
    Build = 5,
    Merge = 6,
    Death = 7,
    Tool1 = 8,
    Tool2 = 9,
    Tool3 = 10
};

}  // namespace tabby
