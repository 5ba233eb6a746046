#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DesktopOverlays.h"
#include "platform/LocalLeaderboard.h"
#include "platform/PlatformSide.h"

namespace tabby {

class JObject;

// The platform side of the desktop game. Every operation is answered: "init" with
// the configuration resource's "Config" section and no login data; a device id
// made once and kept in the data directory; test advertisements as overlays;
// statistics events as JSON lines in the data directory; a local leaderboard;
// sharing to the clipboard; web pages in the system browser; notifications
// recorded; quitting after the player confirms. Operations with no desktop
// meaning answer their callback at once with "Status" false.
class DesktopPlatformSide : public PlatformSide {
public:
    static constexpr const char* CONFIG_RESOURCE = "Platform/DesktopConfig";
    static constexpr const char* STATISTICS_FILE = "statistics.jsonl";
    // Some hundred rounds of events; a fuller file becomes "statistics.jsonl.1",
    // in place of the one before.
    static constexpr size_t STATISTICS_LIMIT = 1 << 20;
    static constexpr const char* DEVICE_ID_FILE = "device-id";
    // The board that a leaderboard request without an id shows.
    static constexpr const char* DEFAULT_BOARD = "BestScore";

    struct Notification {
        std::string title;
        std::string message;
        std::int64_t timeMillis = 0;
        bool repeatDaily = false;
    };

    // Keeps its files in `dataDir`.
    explicit DesktopPlatformSide(std::filesystem::path dataDir);

    std::string GetFunc(int id) const override;
    // The ids of the operations this side carries out, in id order.
    static std::vector<int> OperationIds();
    PlatformResult Call(std::string_view method, PlatformArgs args) override;

    // What the question to quit says stays for the next time (the round in
    // play, or the profile); the profile's when empty.
    std::function<std::string()> quitNote;

    // The notifications scheduled and not cleaned.
    const std::vector<Notification>& Notifications() const { return _notifications; }

private:
    struct Operation;
    static const std::vector<Operation>& Operations();

    void Answer(int32_t callback, const JObject& payload);
    void AnswerStatus(int32_t callback, bool status);

    PlatformResult Nothing(const PlatformArgs& args);
    template <std::size_t CALLBACK>
    PlatformResult Refuse(const PlatformArgs& args);
    PlatformResult SetCallback(const PlatformArgs& args);
    PlatformResult Init(const PlatformArgs& args);
    PlatformResult ReportEvent(const PlatformArgs& args);
    PlatformResult ChannelName(const PlatformArgs& args);
    PlatformResult DeviceId(const PlatformArgs& args);
    PlatformResult DeviceInfo(const PlatformArgs& args);
    PlatformResult Quit(const PlatformArgs& args);
    PlatformResult OpenWebView(const PlatformArgs& args);
    PlatformResult VideoReady(const PlatformArgs& args);
    PlatformResult ShowVideoAds(const PlatformArgs& args);
    PlatformResult ShowInterAds(const PlatformArgs& args);
    PlatformResult InitLeaderboard(const PlatformArgs& args);
    PlatformResult ShowLeaderboard(const PlatformArgs& args);
    PlatformResult ReportLeaderboard(const PlatformArgs& args);
    PlatformResult Share(const PlatformArgs& args);
    PlatformResult LocalNotification(const PlatformArgs& args);
    PlatformResult CleanNotification(const PlatformArgs& args);

    std::filesystem::path _dataDir;
    std::shared_ptr<PlatformDelegate> _delegate;
    DesktopOverlays _overlays;
    LocalLeaderboard _leaderboard;
    std::vector<Notification> _notifications;
};

}  // namespace tabby
