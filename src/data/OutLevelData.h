#pragma once

#include "data/ToolType.h"

namespace tabby {

// The reward for completing an experience level.
struct OutLevelData {
    ToolType toolType = ToolType::Tool1;
    int count = 0;

    OutLevelData() = default;
    OutLevelData(int count_, ToolType toolType_) : toolType(toolType_), count(count_) {}
    friend bool operator==(const OutLevelData&, const OutLevelData&) = default;
};

}  // namespace tabby
