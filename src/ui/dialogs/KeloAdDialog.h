#pragma once

#include <functional>
#include <memory>

#include "engine/scene/RoutineHandle.h"
#include "ui/views/IUIShowArgs.h"
#include "ui/views/UIBehaviour.h"

namespace tabby {

class Button;
class KeloAdInfo;
class Node;
class RawImage;

// The house-ad dialog of TV mode, a view of the main view stack over a dark
// shade: the ad's picture, a QR code of its link, a mark saying whether the link
// installs an app or shows something, and a button that claims the ad's one
// reward. The back button appears only after BACK_DELAY_SECONDS, so that the ad
// is seen first; closing the dialog fetches the next ad.
class KeloAdDialog : public UIBehaviour, public IUIShowArgs {
public:
    // Hears whether a reward was granted.
    using RewardCallback = std::function<void(bool)>;

    static constexpr const char* SHADE_TEMPLATE = "UI/AlphaBGBlock";
    static constexpr const char* TEMPLATE = "UI/KeloAdDialog";
    static constexpr float BACK_DELAY_SECONDS = 3;
    static constexpr const char* REWARD_TEXT_KEY = "KeloAdDialog_Content_BtnReward_Text";
    static constexpr const char* ALREADY_REWARDED = "奖励已经领取过啦";

    // --- Scene-assigned ----------------------------------------------------
    RawImage* img = nullptr;
    RawImage* QRCode = nullptr;
    Button* btnBack = nullptr;
    Node* goInstall = nullptr;
    Node* goView = nullptr;

    // The ad shown and who hears of its reward.
    std::shared_ptr<KeloAdInfo> info;
    RewardCallback onReward;

    // Opens the dialog over the main view stack with the house ad the client
    // holds; without one (or without the stack) nothing opens and `onReward`
    // is not called.
    static void Open(RewardCallback onReward);

    void OnUIShow(const UIArgs& args) override;
    // Takes the reward callback, when one is given.
    void OnUIShowArgs(const UIArgs& args) override;
    void OnUIClose() override;

    // Claims the reward: a granted one closes the dialog; `onReward` hears the
    // result either way. An ad already rewarded only says so.
    void OnRewardClick();

private:
    Routine ShowBackLater();
    void ShowPictures();

    RoutineHandle _showBack;
};

}  // namespace tabby
