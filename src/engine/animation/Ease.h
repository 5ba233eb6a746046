#pragma once

namespace tabby {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutSine,
    InBack,
    OutBack,
    OutBounce
};

// Maps progress t in [0, 1] to eased progress; 0 and 1 map to themselves.
float Evaluate(Ease ease, float t);

}  // namespace tabby
