#pragma once

namespace tabby {

class Game;

// The round's own numbers.
class GameGameData {
public:
    explicit GameGameData(Game& game) : _game(game) {}

    int Score = 0;
    // The most frequent plain block kind on the board; -1 when there is none.
    int MaxBlockType = -1;
    int ReliveCount = 0;

private:
    [[maybe_unused]] Game& _game;
};

}  // namespace tabby
