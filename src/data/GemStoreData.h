#pragma once

#include "data/ToolType.h"

namespace tabby {

// What the gem store asks for a tool and gives for it.
struct GemStoreData {
    ToolType tool = ToolType::Tool1;
    int gemCost = 0;        // gems paid for one purchase
    int getByGemCount = 0;  // tools received for that purchase
    int getByAdCount = 0;   // tools received for one rewarded video

    GemStoreData() = default;
    GemStoreData(ToolType tool_, int gemCost_, int getByGemCount_, int getByAdCount_)
        : tool(tool_),
          gemCost(gemCost_),
          getByGemCount(getByGemCount_),
          getByAdCount(getByAdCount_) {}
    friend bool operator==(const GemStoreData&, const GemStoreData&) = default;
};

}  // namespace tabby
