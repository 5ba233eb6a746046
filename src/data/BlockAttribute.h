#pragma once

namespace tabby {

// Whether a plain block carries a gem.
enum class BlockAttribute : int { Non = 0, Gem = 1 };

}  // namespace tabby
