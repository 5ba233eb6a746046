#pragma once

namespace tabby {

class Game;
class GameBoard;

// What the round's tools show: the lightning that gathers over the board and
// dives onto its block, the food and the bell flying from their buttons on
// the in-round board, and the puff of a block the bell splits.
void SetUpTools(Game& game, const GameBoard& board);

}  // namespace tabby
