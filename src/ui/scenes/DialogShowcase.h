#pragma once

namespace tabby {

class Node;

// Scenes that show one small dialog over the screen's background, for looking
// at a dialog on its own: "Popup/Comment", "Popup/Lock", "Popup/Tutorial",
// "Popup/Setting", "Popup/Relive" and "Popup/ReliveForGems" (the two relive
// offers), "Popup/Reward", "Popup/GemStore" (with the gem count and the
// free-gem button), "Screen/End" (the end board after a new record), and the
// house-ad view "UI/KeloAdDialog".
void RegisterDialogShowcase();

// What every showcase stands on: the profile, the English texts, the sounds,
// the screen's background, the dialog templates and the view layers. Returns
// the screen's canvas.
Node* BuildShowcaseBackdrop();

}  // namespace tabby
