#pragma once

#include <string>

#include "data/GemStoreData.h"
#include "data/ToolType.h"
#include "engine/scene/Component.h"

namespace tabby {

class Button;
class Image;
class Text;

// The popup "GemStore": one kind of tool, bought with gems or for watching a
// rewarded video.
class GemStoreDialog : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    Text* titleText = nullptr;
    Image* icon = nullptr;
    Text* explain = nullptr;
    Text* gemCount = nullptr;
    Text* adCount = nullptr;
    Text* cost = nullptr;
    std::string tool1, tool2, tool3;
    Button* closeBtn = nullptr;

    // Offers `type` from the gem store table; call before showing the popup.
    // Throws GameError "错误的类型" for gems, which are not for sale.
    void Set(ToolType type);
    // Buys with gems; with too few the player is told so and the dialog stays.
    void OnGemButtonClick();
    // Watches a video for the tools; the dialog closes once it was watched.
    void OnADbuttonClick();

private:
    GemStoreData _data;
};

}  // namespace tabby
