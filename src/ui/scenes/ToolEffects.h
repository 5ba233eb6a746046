#pragma once

namespace tabby {

class Game;

// The tools' effect templates, given to the round: the lightning that gathers
// over the board and dives onto its block, and the puff of a block the bell
// splits.
void SetUpToolEffects(Game& game);

}  // namespace tabby
