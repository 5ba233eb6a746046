#pragma once

#include <string>
#include <vector>

#include "core/TipBar.h"
#include "engine/scene/Component.h"

namespace tabby {

class Grids;

// The preview of the next rising row: one bar under the board per planned
// block, spanning exactly the columns the block will cover.
class NextTip : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    // Template of one bar; its pivot is on its left edge.
    std::string tipBarPrefab;
    Grids* grids = nullptr;

    const std::vector<TipBar>& Config() const { return _config; }
    // Stores the planned row and redraws the bars.
    void SetConfig(std::vector<TipBar> config);

private:
    std::vector<TipBar> _config;
};

}  // namespace tabby
