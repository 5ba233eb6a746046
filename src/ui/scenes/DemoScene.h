#pragma once

namespace tabby {

// Registers the scene "Demo": one of every kind of UI component, texts in
// several scripts, a popup and sounds. The program shows it until the game's
// own screens exist.
void RegisterDemoScene();

}  // namespace tabby
