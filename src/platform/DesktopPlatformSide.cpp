/*
 * Carries out, on the desktop, the platform operations the game calls by name. Call looks the name
 * up in one table, checks the arguments against the row's signature and runs the row's handler.
 * Results come back either as the return value or through the delegate, under a callback number
 * the game passed in; setCallback must therefore come before any operation that answers that way.
 * Advertisements, the quit question, scores and tips go to the overlays, while the device id and
 * the statistics are files in the data directory.
 */
#include "platform/DesktopPlatformSide.h"

#include <sys/utsname.h>

#include <cctype>
#include <fstream>
#include <random>
#include <stdexcept>
#include <utility>

#include "engine/base/AtomicFile.h"
#include "engine/base/Clipboard.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/Text.h"
#include "json/JArray.h"
#include "json/JObject.h"
#include "localization/LocalizedUtil.h"
#include "platform/PlatformDelegate.h"
#include "platform/SystemBrowser.h"

namespace tabby {

// One operation: its id, its method name, the types of its arguments (one letter
// each, in PlatformArg's order: s text, i int, l long, b boolean, y bytes, m map,
// d delegate) and what carries it out.
struct DesktopPlatformSide::Operation {
    // The number GetFunc translates into a method name; Call itself goes by the name.
    int id;
    const char* method;
    const char* signature;
    PlatformResult (DesktopPlatformSide::*run)(const PlatformArgs&);
};

namespace {

// Indexed by the variant's index, so the letters must keep the order of PlatformArg's
// alternatives.
constexpr std::string_view ARG_KINDS = "silbymd";

std::string Describe(std::string_view method, std::string_view signature) {
    return std::string(method) + "(" + std::string(signature) + ")";
}

// Handlers read their arguments with args[i] and std::get and test nothing themselves; this check
// is what makes that valid. Calling showVideoAds, declared "sii", with a text, a long and an int
// throws an error that names both "sii" and "sli".
void CheckArguments(const char* method, std::string_view signature, const PlatformArgs& args) {
    bool matches = args.size() == signature.size();
    for (std::size_t i = 0; matches && i < args.size(); ++i) {
        matches = ARG_KINDS[args[i].index()] == signature[i];
    }
    if (!matches) {
        std::string given;
        for (const PlatformArg& arg : args) {
            given += ARG_KINDS[arg.index()];
        }
        throw std::invalid_argument("The platform operation " + Describe(method, signature) +
                                    " was called as " + Describe(method, given));
    }
}

// An empty value becomes a JSON null and an array held as JSON text is parsed, so that it is
// stored as an array and not as a quoted string. The other types pass through as they are.
JTokenArg ToToken(const PlatformMapValue& value) {
    return std::visit(
        [](const auto& v) -> JTokenArg {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, PlatformJsonArray>) {
                return JArray::OptParse(v.json);
            } else {
                return v;
            }
        },
        value);
}

// Checks the shape only: 36 characters, dashes at 8, 13, 18 and 23, hexadecimal digits of either
// case elsewhere. The version digit is not looked at.
bool IsDeviceId(const std::string& id) {
    if (id.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // isxdigit is undefined for negative values, which a plain char can have; hence the cast.
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) {
            return false;
        }
    }
    return true;
}

// A random (version 4) UUID.
std::string NewDeviceId() {
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        unsigned digit = device() & 0xF;
        // Digit 12 holds the version. Digit 16 holds the variant, whose top two bits must be 10: a
        // drawn 14 keeps its low bits, 2, and becomes 8 | 2 = 10, written "a".
        if (i == 12) {
            digit = 4;
        } else if (i == 16) {
            digit = 8 | (digit & 3);
        }
        // Counted in digits, not characters: dashes before digits 8, 12, 16 and 20 land at
        // positions 8, 13, 18 and 23, where IsDeviceId expects them.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            id += '-';
        }
        id += HEX[digit];
    }
    return id;
}

// A failed write costs the line and a log entry; the caller is not told.
void AppendLine(const std::filesystem::path& file, const std::string& line) {
    if (!AtomicFile::Append(file, line + '\n', DesktopPlatformSide::STATISTICS_LIMIT)) {
        Log::Error("Could not append to " + file.string());
    }
}

}  // namespace

// The leaderboard's path is built from _dataDir, so _dataDir must be declared before _leaderboard
// in the class: members are initialised in declaration order.
DesktopPlatformSide::DesktopPlatformSide(std::filesystem::path dataDir)
    : _dataDir(std::move(dataDir)), _leaderboard(_dataDir / LocalLeaderboard::FILE_NAME) {}

const std::vector<DesktopPlatformSide::Operation>& DesktopPlatformSide::Operations() {
    using S = DesktopPlatformSide;
    // Built once, on first use. A new row needs a signature that matches what its handler reads,
    // and the number in Refuse<N> must be the position of an "i" in it: in "sii", Refuse<2>
    // answers the last argument. Ids may have gaps, as between 6 and 10.
    static const std::vector<Operation> operations = {
        {0, "ins", "", &S::Nothing},
        {1, "setCallback", "d", &S::SetCallback},
        {2, "reportEvent", "sm", &S::ReportEvent},
        {3, "getChannelName", "", &S::ChannelName},
        {4, "getPkgType", "", &S::ChannelName},
        {5, "getDeviceID", "", &S::DeviceId},
        {6, "getDeviceInfo", "", &S::DeviceInfo},
        {10, "init", "i", &S::Init},
        {11, "login", "si", &S::Refuse<1>},
        {12, "logout", "", &S::Nothing},
        {15, "openUserCenter", "", &S::Nothing},
        {16, "quit", "", &S::Quit},
        {17, "openWebView", "s", &S::OpenWebView},
        {18, "review", "", &S::Nothing},
        {19, "moreGame", "", &S::Nothing},
        {20, "initAds", "", &S::Nothing},
        {21, "isVideoAdsReady", "s", &S::VideoReady},
        {22, "showVideoAds", "sii", &S::ShowVideoAds},
        {23, "showInterAds", "sii", &S::ShowInterAds},
        // No banners on the desktop: the finish callback hears so at once.
        {24, "showBannerAds", "sii", &S::Refuse<2>},
        {25, "hideBannerAds", "", &S::Nothing},
        {26, "showNativeAds", "ss", &S::Nothing},
        {27, "hideNativeAds", "", &S::Nothing},
        {28, "showFloatAds", "ss", &S::Nothing},
        {29, "hideFloatAds", "", &S::Nothing},
        {30, "initLeaderboard", "", &S::InitLeaderboard},
        {31, "showLeaderboard", "s", &S::ShowLeaderboard},
        {32, "reportLeaderboard", "ss", &S::ReportLeaderboard},
        {33, "share", "sss", &S::Share},
        {34, "vibrator", "ii", &S::Nothing},
        {35, "connectSNS", "si", &S::Refuse<1>},
        {36, "localNotification", "sslb", &S::LocalNotification},
        {37, "cleanNotification", "", &S::CleanNotification},
        {39, "home", "", &S::Nothing},
        {41, "showBoxAds", "ss", &S::Nothing},
        {42, "hideBoxAds", "", &S::Nothing},
        {43, "cameraScan", "i", &S::Refuse<0>},
        {44, "savePhoto", "isy", &S::Refuse<0>},
        {45, "checkCloudArchive", "si", &S::Refuse<1>},
        {46, "uploadCloudArchive", "si", &S::Refuse<1>},
        {47, "downloadCloudArchive", "si", &S::Refuse<1>},
        {49, "queryAuthInfo", "ss", &S::Nothing},
        {50, "fetchAppLinkData", "i", &S::Refuse<0>},
    };
    return operations;
}

std::vector<int> DesktopPlatformSide::OperationIds() {
    std::vector<int> ids;
    for (const Operation& operation : Operations()) {
        ids.push_back(operation.id);
    }
    return ids;
}

// An id without a row gives an empty string, not an error.
std::string DesktopPlatformSide::GetFunc(int id) const {
    for (const Operation& operation : Operations()) {
        if (operation.id == id) {
            return operation.method;
        }
    }
    return {};
}

// Names are matched by content, and the first match wins. An unknown name throws, as wrong
// arguments do, so a mistyped call shows itself at once instead of being ignored.
PlatformResult DesktopPlatformSide::Call(std::string_view method, PlatformArgs args) {
    for (const Operation& operation : Operations()) {
        if (operation.method == method) {
            CheckArguments(operation.method, operation.signature, args);
            return (this->*operation.run)(args);
        }
    }
    throw std::invalid_argument("The desktop has no platform operation named " +
                                std::string(method));
}

// The delegate is called directly, before this returns. An operation that answers at once
// therefore reaches the game while its Call is still running, and the game must have its callback
// ready beforehand.
void DesktopPlatformSide::Answer(int32_t callback, const JObject& payload) {
    // -1: nobody waits for the answer.
    if (callback < 0) {
        return;
    }
    if (_delegate == nullptr) {
        Log::Error("The answer to platform callback " + std::to_string(callback) +
                   " is lost: \"setCallback\" has not given a delegate yet");
        return;
    }
    _delegate->onCallback(callback, payload.ToString());
}

// The common answer: an object with the single field "Status".
void DesktopPlatformSide::AnswerStatus(int32_t callback, bool status) {
    JObject payload;
    payload.Set("Status", status);
    Answer(callback, payload);
}

// For operations without a desktop counterpart that have no callback to answer: the call is
// accepted and an empty result returned.
PlatformResult DesktopPlatformSide::Nothing(const PlatformArgs&) {
    return {};
}

// For operations the desktop cannot carry out but whose caller waits: answering false lets the
// game go on. CALLBACK is the position of the callback number among the arguments.
template <std::size_t CALLBACK>
PlatformResult DesktopPlatformSide::Refuse(const PlatformArgs& args) {
    AnswerStatus(std::get<int32_t>(args[CALLBACK]), false);
    return {};
}

// A later call replaces the delegate, and answers still to come go to the new one.
PlatformResult DesktopPlatformSide::SetCallback(const PlatformArgs& args) {
    _delegate = std::get<std::shared_ptr<PlatformDelegate>>(args[0]);
    return {};
}

// The game gets an answer in any case. A missing resource, text that does not parse or a "Config"
// that is no object ends in an empty object and a logged error, so the start is not held up.
// "LoginData" is sent empty.
PlatformResult DesktopPlatformSide::Init(const PlatformArgs& args) {
    std::shared_ptr<JObject> config;
    if (auto asset = std::dynamic_pointer_cast<const TextAsset>(
            Resources::Load(CONFIG_RESOURCE, AssetType::Text))) {
        if (auto file = JObject::OptParse(asset->Text(), nullptr)) {
            config = file->At("Config")->GetObject();
        }
    }
    if (config == nullptr) {
        Log::Error(std::string("The desktop configuration ") + CONFIG_RESOURCE +
                   " has no \"Config\" object; the game starts with the default settings");
        config = std::make_shared<JObject>();
    }
    JObject answer;
    answer.Set("Config", config);
    answer.Set("LoginData", std::make_shared<JObject>());
    Answer(std::get<int32_t>(args[0]), answer);
    return {};
}

// Appends one JSON object for each event. An event "start" with the parameter level = 3 is stored
// with "event" as "start" and "params" as {"level":3}, beside the time.
PlatformResult DesktopPlatformSide::ReportEvent(const PlatformArgs& args) {
    auto params = std::make_shared<JObject>();
    for (const auto& [key, value] : std::get<PlatformMap>(args[1])) {
        params->Set(key, ToToken(value));
    }
    JObject line;
    line.Set("time", TimeUtil::Timestamp());
    line.Set("event", std::get<std::string>(args[0]));
    line.Set("params", params);
    AppendLine(_dataDir / STATISTICS_FILE, line.ToString());
    return {};
}

// Serves both getChannelName and getPkgType, which therefore give the same word.
PlatformResult DesktopPlatformSide::ChannelName(const PlatformArgs&) {
    return std::string("desktop");
}

PlatformResult DesktopPlatformSide::DeviceId(const PlatformArgs&) {
    std::filesystem::path file = _dataDir / DEVICE_ID_FILE;
    std::string id;
    // Reading with >> drops the line break written after the id. A file that is missing, empty or
    // holds anything but a well-formed id falls through to a new one, which then replaces it.
    if (std::ifstream in(file); in >> id && IsDeviceId(id)) {
        return id;
    }
    id = NewDeviceId();
    // A failed write is only logged; the caller still gets a usable id.
    if (!AtomicFile::Write(file, id + '\n')) {
        Log::Error("Could not keep the device id in " + file.string() +
                   "; it will differ at the next start");
    }
    return id;
}

PlatformResult DesktopPlatformSide::DeviceInfo(const PlatformArgs&) {
    JObject info;
    info.Set("platform", "desktop");
    utsname system{};
    // If uname fails, these three fields are left out and the rest is still sent.
    if (uname(&system) == 0) {
        info.Set("os", system.sysname);
        info.Set("osVersion", system.release);
        info.Set("model", system.machine);
    }
    info.Set("screenWidth", Screen::Width());
    info.Set("screenHeight", Screen::Height());
    info.Set("language", Text::Language());
    // The caller gets JSON text, not an object.
    return info.ToString();
}

PlatformResult DesktopPlatformSide::Quit(const PlatformArgs&) {
    // As closing the window does: components hear that the game ends.
    std::string note = quitNote ? quitNote() : LocalizedUtil::T("desktop_quit_kept");
    // This returns while the question is still open; the quit is raised only if the player agrees.
    // A second quit meanwhile closes the question again, as AskToQuit does.
    _overlays.AskToQuit(note, [] { Engine::Current().RaiseQuit(); });
    return {};
}

PlatformResult DesktopPlatformSide::OpenWebView(const PlatformArgs& args) {
    SystemBrowser::Open(std::get<std::string>(args[0]));
    return {};
}

// The overlay builds its test advertisement on the spot, so there is nothing to wait for, whatever
// placement is asked about.
PlatformResult DesktopPlatformSide::VideoReady(const PlatformArgs&) {
    return true;
}

PlatformResult DesktopPlatformSide::ShowVideoAds(const PlatformArgs& args) {
    int32_t start = std::get<int32_t>(args[1]);
    int32_t finish = std::get<int32_t>(args[2]);
    // The finish callback hears true only if the video was watched. When another advertisement is
    // already open, the start callback is answered all the same, and finish gets false once that
    // one closes. The closure holds `this`, so this object must outlive the open advertisement.
    _overlays.ShowAd(TestAdOverlay::Kind::RewardedVideo,
                     [this, finish](bool watched) { AnswerStatus(finish, watched); });
    Answer(start, JObject());
    return {};
}

PlatformResult DesktopPlatformSide::ShowInterAds(const PlatformArgs& args) {
    int32_t start = std::get<int32_t>(args[1]);
    int32_t finish = std::get<int32_t>(args[2]);
    // Unlike a video, an interstitial reports true however it was closed, even when it was only
    // joined to one already on screen.
    _overlays.ShowAd(TestAdOverlay::Kind::Interstitial,
                     [this, finish](bool) { AnswerStatus(finish, true); });
    Answer(start, JObject());
    return {};
}

PlatformResult DesktopPlatformSide::InitLeaderboard(const PlatformArgs&) {
    _leaderboard.Load();
    return {};
}

PlatformResult DesktopPlatformSide::ShowLeaderboard(const PlatformArgs& args) {
    const std::string& id = std::get<std::string>(args[0]);
    // An empty id stands for the default board.
    _overlays.ShowLeaderboard(_leaderboard.Scores(id.empty() ? DEFAULT_BOARD : id));
    return {};
}

PlatformResult DesktopPlatformSide::ReportLeaderboard(const PlatformArgs& args) {
    // The score arrives as text and is handed on unchanged; any conversion is the leaderboard's
    // business.
    _leaderboard.Report(std::get<std::string>(args[0]), std::get<std::string>(args[1]));
    return {};
}

PlatformResult DesktopPlatformSide::Share(const PlatformArgs& args) {
    // The picture (args[1]) has no place on a text clipboard.
    std::string text = std::get<std::string>(args[0]);
    const std::string& url = std::get<std::string>(args[2]);
    // Text and address are joined by one space, which is left out when there is no text, so the
    // address never starts with a blank. Without an address the text goes alone.
    if (!url.empty()) {
        text += text.empty() ? url : " " + url;
    }
    // The player learns of the outcome only through the tip; the game gets no answer either way.
    if (Clipboard::Current().SetText(text)) {
        _overlays.ShowTip(LocalizedUtil::T("desktop_copied"));
    } else {
        _overlays.ShowTip(LocalizedUtil::T("desktop_copy_failed"));
    }
    return {};
}

// The request is logged and remembered in a list; no system notification is raised here.
PlatformResult DesktopPlatformSide::LocalNotification(const PlatformArgs& args) {
    Notification notification{std::get<std::string>(args[0]), std::get<std::string>(args[1]),
                              std::get<int64_t>(args[2]), std::get<bool>(args[3])};
    // Logged before the move below, which leaves the title unspecified.
    Log::Info("Notification \"" + notification.title + "\" scheduled for " +
              std::to_string(notification.timeMillis) + " ms" +
              (notification.repeatDaily ? ", daily" : ""));
    _notifications.push_back(std::move(notification));
    return {};
}

// Drops all remembered notifications, the daily ones included.
PlatformResult DesktopPlatformSide::CleanNotification(const PlatformArgs&) {
    _notifications.clear();
    return {};
}

}  // namespace tabby
