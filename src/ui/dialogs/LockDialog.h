#pragma once

#include <functional>
#include <string>

#include "data/ToolType.h"
#include "engine/scene/Component.h"

namespace tabby {

class Image;
class Text;

// The tool offer of the popup "Lock", shown when the board is nearly full.
class LockDialog : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    std::string tool1, tool2, tool3;
    Text* text1 = nullptr;
    Text* text2 = nullptr;
    Image* icon = nullptr;
    // Presses the in-round board's button of the tool, with its usual checks
    // (a tool the player does not own opens the gem store).
    std::function<void(ToolType)> pressToolButton;

    void Set(ToolType type);
    ToolType Type() const { return _type; }
    // The use button: closes the dialog and presses the tool's button.
    void OnRightUseClick() const;

private:
    ToolType _type = ToolType::Tool1;
};

}  // namespace tabby
