#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/GameState.h"

namespace tabby {

class Game;

// Follows the round from outside, frame by frame, and reports each round that
// ends. A round ends at the death where no relive is offered (the relive popup
// stays closed; with the scene's rules, the third death), or when an offered
// relive is declined. The next round starts at the first frame after that in
// which the round is no longer dead.
class RoundWatcher {
public:
    struct Result {
        int round = 0;
        std::int64_t score = 0;
        // The in-round level the score reached.
        int level = 0;
        // Moves that the round resolved.
        int turns = 0;
        int relives = 0;
        // Uses of tools 1 to 3 in the round.
        std::array<int, 3> tools{};
        // The gems the player owns when the round ends.
        int gems = 0;
        // Game time from the round's start to its end.
        double seconds = 0;

        // One line of JSON.
        std::string ToJsonText() const;
    };

    explicit RoundWatcher(const Game& game) : _game(game) {}

    // Call after every frame with the game time at its end; gives the round
    // that ended in that frame.
    std::optional<Result> Observe(double time);
    int RoundsEnded() const { return _rounds; }

private:
    const Game& _game;
    GameState _previous = GameState::Build;
    bool _inRound = true;
    bool _offered = false;
    double _start = 0;
    int _turns = 0;
    std::array<int, 3> _tools{};
    int _rounds = 0;
};

}  // namespace tabby
