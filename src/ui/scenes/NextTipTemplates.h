#pragma once

namespace tabby {

class Grids;
class NextTip;
class Node;

// The preview bar template "UI/TipBar".
void RegisterNextTipTemplates();

// Builds the next-row preview under `parent`, following the board `grids`.
NextTip* BuildNextTip(Node* parent, Grids* grids);

}  // namespace tabby
