#pragma once

namespace tabby {

class Component;

// Hides the popup on the dialog's own node, if it is on one.
void HideOwnPopup(const Component& dialog);

}  // namespace tabby
