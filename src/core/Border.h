#pragma once

namespace tabby {

// The free horizontal range, in board-local x, that a held block may slide in.
struct Border {
    float left = 0;
    float right = 0;

    static const Border Invalid;
    friend bool operator==(Border, Border) = default;
};

inline constexpr Border Border::Invalid{0, 0};

}  // namespace tabby
