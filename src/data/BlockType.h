#pragma once

namespace tabby {

// The kind of a generated block: a plain block or the electric one.
enum class BlockType : int { Common = 0, Electric = 1 };

}  // namespace tabby
