#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace tabby {

class Text;

// The popup "Confirm": asks before a step that cannot be taken back. Its yes
// button and Enter confirm; its no button, its close button and Escape cancel.
class ConfirmDialog : public Component {
public:
    static constexpr const char* POPUP = "Confirm";

    // --- Scene-assigned ----------------------------------------------------
    Text* title = nullptr;
    Text* body = nullptr;
    Text* yesText = nullptr;

    // Shows the question; `onYes` runs once the player confirms.
    void Ask(const std::string& question, const std::string& detail, const std::string& yes,
             std::function<void()> onYes);
    void OnYesClick();
    void OnNoClick();

private:
    std::function<void()> _onYes;
};

}  // namespace tabby
