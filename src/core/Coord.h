#pragma once

#include <compare>

#include <string>

namespace tabby {

// A cell of the board: column x from the left, row y from the bottom.
struct Coord {
    int x = 0;
    int y = 0;

    static const Coord Invalid;

    // "[x,y]".
    std::string ToString() const {
        std::string text(1, '[');
        text.append(std::to_string(x)).append(1, ',').append(std::to_string(y)).append(1, ']');
        return text;
    }
    friend bool operator==(Coord, Coord) = default;
    // Column first, then row.
    friend auto operator<=>(Coord, Coord) = default;
};

inline constexpr Coord Coord::Invalid{-1, -1};

}  // namespace tabby
