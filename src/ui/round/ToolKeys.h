#pragma once

#include <optional>

#include "data/ToolType.h"

namespace tabby {

// The text keys of a tool's name and description.
struct ToolKeys {
    const char* title;
    const char* description;

    // The keys of a tool; none for gems.
    static std::optional<ToolKeys> Of(ToolType type);
};

}  // namespace tabby
