#pragma once

#include "data/ESData.h"
#include "data/ToolType.h"

namespace tabby {

class PublicDataController;

// The profile's count of a tool kind; nullptr for gems, which are not a tool.
ESData<int>* ToolCountOf(PublicDataController& profile, ToolType type);

// Adds `count` to the profile's count of the tool; gems add nothing.
void AddTools(PublicDataController& profile, ToolType type, int count);

}  // namespace tabby
