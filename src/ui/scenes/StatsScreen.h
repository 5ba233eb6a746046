#pragma once

namespace tabby {

class Node;
class StatsDialog;

// The statistics dialog as the popup "Stats" on the popup layer over `canvas`;
// it starts hidden.
StatsDialog* BuildStatsPopup(Node* canvas);

}  // namespace tabby
