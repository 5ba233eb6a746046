#pragma once

namespace tabby {

// The three tools and, for rewards, gems.
enum class ToolType : int { Tool1 = 0, Tool2 = 1, Tool3 = 2, Gem = 3 };

}  // namespace tabby
