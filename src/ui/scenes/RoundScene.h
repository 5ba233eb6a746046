#pragma once

namespace tabby {

class Game;
class Node;

// The in-round screen: the board with the preview under it, the level bar and
// the score above, the combo and start banners, the worried cat and the relive
// popup. Returns the round controller, which lives on the screen's node.
Game* BuildRoundScreen(Node* canvas);

// The popup "Relive" on a popup layer over `canvas`: continuing relives the
// round, giving up calls the round's onGiveUpRelive.
void BuildRelivePopup(Node* canvas, Game* game);

// The scene "Game": the tuning tables, the profile, the sound and the in-round
// screen; it starts the music, then resumes the saved round when there is one
// and starts a new round otherwise.
void RegisterRoundScene();

}  // namespace tabby
