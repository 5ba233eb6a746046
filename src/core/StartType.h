#pragma once

namespace tabby {

// How a round started.
enum class StartType : int { New = 0, Relive = 1, Recover = 2, Tutorial = 3 };

}  // namespace tabby
