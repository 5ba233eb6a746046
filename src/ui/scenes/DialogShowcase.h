#pragma once

namespace tabby {

// Scenes that show one small dialog over the screen's background, for looking
// at a dialog on its own: "Popup/Comment", "Popup/Lock", "Popup/Tutorial",
// "Popup/Setting", "Popup/Relive" and "Popup/ReliveForGems" (the two relive
// offers), "Popup/Reward", "Popup/GemStore" (with the gem count and the
// free-gem button), and "Screen/End" (the end board after a new record).
void RegisterDialogShowcase();

}  // namespace tabby
