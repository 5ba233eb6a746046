/*
 * Pairs each tool kind with its two text keys, returned as keys and not yet localized; gems fall
 * through to nothing.
 */
#include "ui/round/ToolKeys.h"

namespace tabby {

std::optional<ToolKeys> ToolKeys::Of(ToolType type) {
    switch (type) {
        case ToolType::Tool1:
            return ToolKeys{"lighting", "lighting_desc"};
        case ToolType::Tool2:
            return ToolKeys{"can", "can_desc"};
        case ToolType::Tool3:
            return ToolKeys{"bell", "bell_desc"};
        case ToolType::Gem:
            break;
    }
    return std::nullopt;
}

}  // namespace tabby
