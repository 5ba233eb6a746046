#pragma once

namespace tabby {

class BlockSet;
class Game;

// Keeps the round's score and drives the in-round level bar. Points for a
// clearing pass are cells x multiplier x the level the bar shows.
class GameScoreAndLevel {
public:
    explicit GameScoreAndLevel(Game& game) : _game(game) {}

    // Adds the score of one clearing pass; true when it changed the level.
    bool AddScore(const BlockSet& blocks, int mul);
    // The score that AddScore would reach, changing nothing.
    int CalScore(const BlockSet& blocks, int mul) const;
    // Score 0, the bar back at level 1, the score text "0".
    void Clear();

private:
    Game& _game;
};

}  // namespace tabby
