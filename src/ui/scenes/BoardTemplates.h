#pragma once

namespace tabby {

class Grids;
class Node;

// The board's scene content: the 24 cat block templates "Blocks/Block<type>_<length>",
// the gem effects "FX/GemBlock<length>", the electric arc "FX/FlashFX", the
// lightning frame "FX/FrameFX" and the flying gem "FX/Gem".
void RegisterBoardTemplates();

// Builds the board (870 x 1090, cells of 100 with gaps of 10) under `parent`
// with its block and arc containers, its templates and its input handler.
// The screen that holds it assigns `gemPos` and `mouth`.
Grids* BuildBoard(Node* parent);

}  // namespace tabby
