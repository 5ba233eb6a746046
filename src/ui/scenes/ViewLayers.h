#pragma once

namespace tabby {

// The layers above the screens, each a scene root with its own canvas: the
// main view stack (ModMenu), the tip layer (ModTip), the busy indicator and the
// black fade, in that drawing order.
void BuildViewLayers();

}  // namespace tabby
