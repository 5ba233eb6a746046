#pragma once

namespace tabby {

class Game;
class Node;
class Tutorial;
class TutorialDialog;

// The first round's overlay over the in-round screen `area`, hidden until the
// round shows its first step; the round's tutorial steps and the dialog's
// continue button lead to it. Its finish is the caller's to set.
Tutorial* BuildTutorialOverlay(Node* area, Game& game, TutorialDialog& dialog);

}  // namespace tabby
