#pragma once

#include <string>

#include "data/ToolType.h"
#include "engine/scene/Component.h"

namespace tabby {

class Image;
class Text;

// The popup "Reward": what reaching a new experience level gave the player.
class RewardDialog : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    Text* levelText = nullptr;
    Image* toolImage = nullptr;
    Text* explainText1 = nullptr;
    Text* explainText2 = nullptr;
    std::string tool1, tool2, tool3, gem;

    // Shows the reward of reaching `level`: a tool (its count is not shown) or
    // `count` gems.
    void Set(int level, ToolType toolType, int count);
};

}  // namespace tabby
