/*
 * Maps a tool kind to the profile's stored counter, so lookup and adding share one switch.
 */
#include "ui/round/ToolCount.h"

#include "data/PublicDataController.h"

namespace tabby {

ESData<int>* ToolCountOf(PublicDataController& profile, ToolType type) {
    switch (type) {
        case ToolType::Tool1:
            return &profile.tool1Count;
        case ToolType::Tool2:
            return &profile.tool2Count;
        case ToolType::Tool3:
            return &profile.tool3Count;
        case ToolType::Gem:
            break;
    }
    // Gems end up here, and AddTools takes the nullptr as nothing to add.
    return nullptr;
}

void AddTools(PublicDataController& profile, ToolType type, int count) {
    if (ESData<int>* tools = ToolCountOf(profile, type)) {
        tools->Add(count);
    }
}

}  // namespace tabby
