#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/BaseModule.h"
#include "client/NativeDelegate.h"
#include "json/JVariant.h"
#include "platform/PlatformArgs.h"
#include "platform/PlatformDelegate.h"

namespace tabby {

class JObject;
class PlatformSide;

// The only way from the game to the platform side (the device's advertising,
// analytics, login, sharing, leaderboard, notification and device services).
// Every operation calls the platform side's method for the operation's id with
// its arguments in a fixed order; answers come back one frame later through the
// callbacks of `nativeDelegate`, or as named events. Operations that take a
// callback need Init to have run. Main thread only.
class NativeModule : public BaseModule {
public:
    using Action = NativeDelegate::Action;
    // Statistic parameters in order; values of a text, integer, boolean, number or
    // JSON array kind.
    using Parameters = std::vector<std::pair<std::string, JVariant>>;

    // What the platform side calls back; forwards to the client's bridge.
    class AndroidDelegate : public PlatformDelegate {
    public:
        void onCallback(int id, std::string content) override;
        void onEvent(std::string evt, std::string content) override;
    };

    // Operation name to operation id.
    static const std::map<std::string, int, std::less<>>& funcIdMap();

    // Callback and event tables; made by Init.
    std::shared_ptr<NativeDelegate> nativeDelegate;

    // The installed platform side. Throws GameError when there is none.
    static PlatformSide& GetJavaIns();
    // The platform side's method name for the operation. Throws GameError
    // "NativeFunc <name> not found in dict" for a name without an id and
    // "NativeFunc <name> not found" when the side has no method for it.
    static std::string getFunc(std::string_view name);

    // Sets up the tables, listens to configuration updates, hands the platform
    // side its delegate and asks it to "init"; `cb` runs when it answers, or at
    // once (with an error logged) when no platform side is installed.
    void Init(Done cb) override;
    void Ready() override {}
    void Destroy() override {}

    NativeDelegate::Listeners::Token RegisterEvent(const std::string& evt, Action cb);
    void RemoveEvent(const std::string& evt, NativeDelegate::Listeners::Token token);
    // Raises a platform event from the game itself.
    void OnEvent(const std::string& evt, const std::string& content);

    std::string GetChannelName();
    std::string GetPkgType();
    // The installation's device id: kept under "UDID" in the encrypted preferences
    // once asked for; the engine's device identifier when the platform has none.
    std::string GetDeviceID();
    std::shared_ptr<JObject> GetDeviceInfo();
    // Texts, 32-bit integers and booleans pass as they are, JSON arrays as their
    // text, any other value as a double read from its text (or as its text when
    // that is no number), none as none. No parameters send an empty map.
    void ReportEvent(const std::string& actionId, const Parameters* parameters);

    // `ext` as its JSON text, "{}" when none.
    void Login(const std::shared_ptr<JObject>& ext, Action cb);
    void Logout();
    void OpenUserCenter();
    void Quit();
    void Home();
    void OpenNativeView(const std::string& url);
    void Review();
    void MoreGame();

    void InitAds();
    bool IsVideoAdsReady(const std::string& placement);
    // `finish` hears "Status" true when the reward was earned.
    void ShowVideoAds(const std::string& placement, Action start, Action finish);
    void ShowInterAds(const std::string& placement, Action start, Action finish);
    void ShowBannerAds(const std::string& placement, Action start, Action finish);
    void HideBannerAds();
    void ShowNativeAds(const std::string& placement, const std::string& info);
    void HideNativeAds();
    void ShowFloatAds(const std::string& placement, const std::string& info);
    void HideFloatAds();
    void ShowBoxAds(const std::string& placement, const std::string& info);
    void HideBoxAds();
    void FetchAppLinkData(Action onDone);

    void InitLeaderboard();
    void ShowLeaderboard(const std::string& id);
    void ReportLeaderboard(const std::string& id, const std::string& score);
    void Share(const std::string& text, const std::string& imagePath, const std::string& url);
    void Vibrator(int32_t duration, int32_t amplitude);
    // `time` in milliseconds since the Unix epoch.
    void LocalNotification(const std::string& title, const std::string& message, int64_t time,
                           bool isRepeatDay);
    void CleanNotification();
    void ConnectSNS(const std::string& snsName, Action cb);
    // Nothing to ask on these platforms: `cb` hears {"Status": true} at once.
    void RequestTracking(const Action& cb);
    void CameraScan(Action cb);
    void SavePhoto(Action cb, const std::string& fileName, PlatformBytes image);
    void CheckCloudArchive(const std::string& fileName, Action cb);
    void UploadCloudArchive(const std::string& fileName, Action cb);
    void DownloadCloudArchive(const std::string& fileName, Action cb);
    void QueryAuthInfo(const std::string& bizId, const std::string& uid);

private:
    static PlatformResult CallNative(std::string_view name, PlatformArgs args);
    static std::string CallText(std::string_view name);
    // The tables; throws GameError when Init has not made them yet.
    NativeDelegate& Bridge();
    int Wrap(Action cb);

    // Once known, the device id does not change for the installation.
    std::string _deviceID;
};

}  // namespace tabby
