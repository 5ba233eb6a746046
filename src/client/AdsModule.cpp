/*
 * Passes ad requests from the game to the native bridge and, in TV mode, runs house ads through a
 * separate client object. Ads that lie over a part of the screen first have their rectangle turned
 * into a text of screen shares, and a missing rectangle ends the request before it reaches the
 * bridge. The house-ad object is created in Ready, so the methods that use it check for it first.
 * Opening a house ad either reuses the ad held or fetches one and continues in the callback.
 */
#include "client/AdsModule.h"

#include <array>
#include <optional>
#include <utility>

#include "client/Client.h"
#include "client/KeloAdInfo.h"
#include "client/KeloAds.h"
#include "client/NativeModule.h"
#include "engine/base/Log.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "engine/text/Format.h"
#include "platform/PlatformSide.h"
#include "ui/dialogs/KeloAdDialog.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/WaitTip.h"

namespace tabby {

namespace {

// Looks the bridge up through the current client at each call, so no pointer outlives a restart.
// It needs a living client whose modules have been added.
NativeModule& Native() {
    return *Client::Ins()->Native;
}

// A world point as a share of the screen, (0, 0) bottom-left.
Vec2 ToViewport(Vec2 world, const Camera* mainCamera) {
    if (mainCamera != nullptr) {
        return mainCamera->WorldToViewportPoint(world);
    }
    // An overlay point is already in canvas units, so dividing by the canvas size gives the share:
    // x 480 on a canvas 1920 wide is 0.25.
    Vec2 canvas = Screen::CanvasSize();
    return {world.x / canvas.x, world.y / canvas.y};
}

// Where the platform lays an ad over `rect`; none, logged, without a rectangle.
std::optional<std::string> CornerInfo(const Node* rect, const Camera* mainCamera,
                                      const std::string& operation) {
    if (rect == nullptr) {
        Log::Error("[AdModule]:" + operation + " Rect is NULL");
        return std::nullopt;
    }
    return AdsModule::GetCornerInfo(*rect, mainCamera);
}

}  // namespace

void AdsModule::Init(Done cb) {
    cb();
    // A client started without a device (tools, tests) has no ad networks.
    if (PlatformSide::Current() != nullptr) {
        Native().InitAds();
    }
}

void AdsModule::Ready() {
    // Outside TV mode the pointer stays null, which is what GetKeloAdInfo and IsKeloAdReady rely
    // on for their answers.
    if (!Client::Ins()->Config.TVMode) {
        return;
    }
    // The member has the same name as the class and hides it here, so the type needs its
    // namespace.
    KeloAds = std::make_shared<tabby::KeloAds>();
    KeloAds->Init();
}

void AdsModule::ShowBanner(const std::string& placement, Action start, Action finish) {
    Native().ShowBannerAds(placement, std::move(start), std::move(finish));
}

void AdsModule::HideBanner() {
    Native().HideBannerAds();
}

void AdsModule::ShowInter(const std::string& placement, Action start, Action finish) {
    Native().ShowInterAds(placement, std::move(start), std::move(finish));
}

bool AdsModule::IsVideoReady(const std::string& placement) {
    return Native().IsVideoAdsReady(placement);
}

void AdsModule::ShowVideo(const std::string& placement, Action start, Action finish) {
    Native().ShowVideoAds(placement, std::move(start), std::move(finish));
}

void AdsModule::ShowNative(const Node* rect, const Camera* mainCamera,
                           const std::string& placement) {
    // The operation name only marks the log line, so that it tells which kind of ad had no
    // rectangle.
    if (std::optional<std::string> info = CornerInfo(rect, mainCamera, "ShowNative")) {
        Native().ShowNativeAds(placement, *info);
    }
}

void AdsModule::HideNative() {
    Native().HideNativeAds();
}

void AdsModule::ShowFloat(const Node* rect, const Camera* mainCamera,
                          const std::string& placement) {
    if (std::optional<std::string> info = CornerInfo(rect, mainCamera, "ShowFloat")) {
        Native().ShowFloatAds(placement, *info);
    }
}

void AdsModule::HideFloat() {
    Native().HideFloatAds();
}

void AdsModule::ShowBox(const Node* rect, const Camera* mainCamera, const std::string& placement) {
    if (std::optional<std::string> info = CornerInfo(rect, mainCamera, "ShowBox")) {
        Native().ShowBoxAds(placement, *info);
    }
}

void AdsModule::HideBox() {
    Native().HideBoxAds();
}

std::string AdsModule::GetCornerInfo(const Node& rect, const Camera* mainCamera) {
    std::array<Vec2, 4> corners = rect.WorldCorners();
    // Corner 1 is taken as top left and corner 3 as bottom right; these two are enough for an
    // upright rectangle.
    Vec2 topLeft = ToViewport(corners[1], mainCamera);
    Vec2 bottomRight = ToViewport(corners[3], mainCamera);
    // Viewport y grows upwards while the result counts from the top, hence the subtraction from 1.
    // Corners (0.25, 0.75) and (0.75, 0.5) give left 0.25, top 0.25, width 0.5 and height 0.25.
    return Format("{0}|{1}|{2}|{3}", topLeft.x, 1.0f - topLeft.y, bottomRight.x - topLeft.x,
                  topLeft.y - bottomRight.y);
}

std::shared_ptr<KeloAdInfo> AdsModule::GetKeloAdInfo() const {
    // nullptr can mean that there is no house-ad client or that the client holds no ad at the
    // moment.
    return KeloAds != nullptr ? KeloAds->AdInfo : nullptr;
}

bool AdsModule::IsKeloAdReady() const {
    return KeloAds != nullptr && KeloAds->IsShow();
}

void AdsModule::ShowKeloAd(std::function<void(bool)> onReward) {
    if (KeloAds == nullptr || !Client::Ins()->Config.TVMode) {
        return;
    }
    std::shared_ptr<KeloAdInfo> held = KeloAds->AdInfo;
    // An ad whose reward is already claimed does not count as held, so it leads to a new fetch.
    if (held != nullptr && !held->IsRewarded) {
        KeloAdDialog::Open(std::move(onReward));
        return;
    }
    // Shown before the request, so that an answer given inside GetAd still finds the indicator to
    // hide.
    WaitTip::Show();
    KeloAds->GetAd(
        [onReward = std::move(onReward)](bool ok, std::shared_ptr<KeloAdInfo>, std::string error) {
            WaitTip::Hide();
            if (ok) {
                KeloAdDialog::Open(onReward);
                return;
            }
            CommonTip::Show(error);
            // Calling an empty std::function throws, so a caller that passed no callback is
            // skipped here.
            if (onReward) {
                onReward(false);
            }
        });
}

void AdsModule::CloseKeloAd() {
    if (KeloAds != nullptr && Client::Ins()->Config.TVMode) {
        // No callback is passed: the fetch opens no dialog here and shows neither the busy
        // indicator nor an error tip.
        KeloAds->GetAd(nullptr);
    }
}

}  // namespace tabby
