#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/BaseModule.h"
#include "client/NativeDelegate.h"

namespace tabby {

class Camera;
class KeloAdInfo;
class KeloAds;
class Node;

// The game's one entry to advertisements. The ad networks live on the platform
// side: banners, interstitials, rewarded videos and the native, float and box
// ads go through the native bridge, and their only results are the `start` and
// `finish` callbacks (either may be empty). A rewarded video earned its reward
// when `finish` hears "Status" true. Main thread only, once the client's Init
// has made the bridge.
//
// In TV mode the module also runs the maker's house ads (KeloAds): one ad at a
// time, shown in a dialog with its picture and a QR code of its link, whose
// reward the player may claim once.
class AdsModule : public BaseModule {
public:
    using Action = NativeDelegate::Action;

    // Finishes at once and only then starts the ad networks: the client's start
    // never waits for them.
    void Init(Done cb) override;
    // In TV mode, makes the house-ad client and fetches the first ad.
    void Ready() override;
    void Destroy() override {}

    void ShowBanner(const std::string& placement, Action start, Action finish);
    void HideBanner();
    void ShowInter(const std::string& placement, Action start, Action finish);
    bool IsVideoReady(const std::string& placement);
    void ShowVideo(const std::string& placement, Action start, Action finish);

    // The platform lays these ads over `rect` (see GetCornerInfo); without a
    // rectangle an error is logged and nothing is shown.
    void ShowNative(const Node* rect, const Camera* mainCamera, const std::string& placement);
    void HideNative();
    void ShowFloat(const Node* rect, const Camera* mainCamera, const std::string& placement);
    void HideFloat();
    void ShowBox(const Node* rect, const Camera* mainCamera, const std::string& placement);
    void HideBox();

    // Where `rect` lies on the screen as "left|top|width|height", each a share
    // of the screen, the top measured from the screen's top; numbers in the
    // current culture. With a camera the corners are projected through it;
    // without one the rectangle belongs to an overlay canvas, whose space
    // covers the screen.
    static std::string GetCornerInfo(const Node& rect, const Camera* mainCamera);

    // The house ad held, or nullptr (always outside TV mode).
    std::shared_ptr<KeloAdInfo> GetKeloAdInfo() const;
    // Whether house ads may show now (false outside TV mode).
    bool IsKeloAdReady() const;
    // In TV mode, opens the house-ad dialog: with the ad held while its reward
    // is unclaimed, else with a new one fetched behind the busy indicator. A
    // failed fetch shows why and `onReward` hears false. Outside TV mode
    // nothing happens and `onReward` is not called.
    void ShowKeloAd(std::function<void(bool)> onReward);
    // In TV mode, fetches the next house ad.
    void CloseKeloAd();

    // The house-ad client; only in TV mode, once Ready.
    std::shared_ptr<tabby::KeloAds> KeloAds;
};

}  // namespace tabby
