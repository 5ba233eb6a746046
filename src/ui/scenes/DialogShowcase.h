#pragma once

namespace tabby {

// Scenes that show one small dialog over the screen's background, for looking
// at a dialog on its own: "Popup/Comment", "Popup/Lock", "Popup/Tutorial" and
// "Popup/Setting", and the house-ad view "UI/KeloAdDialog".
void RegisterDialogShowcase();

}  // namespace tabby
