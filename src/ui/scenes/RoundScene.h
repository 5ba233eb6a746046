#pragma once

#include "engine/math/Vec2.h"

namespace tabby {

class Game;
class LevelProgress;
class Node;

// A level bar (760 x 60) centred at `centre` under `parent`: the fill, and the
// current and the next level at its ends.
LevelProgress* BuildLevelBar(Node* parent, Vec2 centre);

// The in-round screen: the board with the preview under it, the level bar and
// the score above, the best score, the gems, the pause button, the tool
// buttons, the combo and start banners, the level-up widget and the worried
// cat. Returns the round controller, which lives on the screen's node with
// the in-round board.
Game* BuildRoundScreen(Node* canvas);

// The popup "Relive" on a popup layer over `canvas`, which the round offers at
// a death: continuing relives the round, giving up calls the round's
// onGiveUpRelive.
void BuildRelivePopup(Node* canvas, Game* game);

// The popup "Pause" on a popup layer over `canvas`: continue, restart, home
// and feedback.
void BuildPausePopup(Node* canvas);

// The game's scenes, on one canvas with the home screen "Main", the in-round
// screen "Game" and the flow between them: "Menu" starts at the home board
// (or in the saved round when one may be resumed); "Game" starts straight in a
// round, resuming the saved one when there is one.
void RegisterRoundScene();

}  // namespace tabby
