#pragma once

#include <stdexcept>
#include <string>

namespace tabby {

// An error of the game's own rules, carrying the player-facing or log message.
// Nothing in the board, the round or the screens catches it.
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tabby
