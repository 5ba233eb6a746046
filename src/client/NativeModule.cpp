/*
 * Carries the game's requests to the platform side and brings the answers back. A request goes
 * through CallNative, which turns a function name into a number by funcIdMap, asks the platform
 * for the method behind that number and calls it with the arguments. Callbacks travel as ids from
 * Wrap; the platform answers through AndroidDelegate, which hands the content to the running
 * client's NativeDelegate. Init makes that delegate, so it has to come before whatever uses Wrap
 * or the event methods, while other calls need only an installed platform side.
 */
#include "client/NativeModule.h"

#include <charconv>
#include <string>
#include <system_error>
#include <type_traits>
#include <variant>

#include "client/Client.h"
#include "client/Defines.h"
#include "client/LoginModule.h"
#include "data/GameError.h"
#include "data/PlayerPrefsAES.h"
#include "engine/base/Log.h"
#include "engine/base/SystemInfo.h"
#include "json/JObject.h"
#include "json/JToken.h"
#include "platform/PlatformSide.h"

namespace tabby {

namespace {

constexpr std::string_view NO_DEVICE_ID = "00000000-0000-0000-0000-000000000000";

// The bridge of the client that is running; null while there is none.
NativeDelegate* RunningBridge() {
    Client* client = Client::Ins();
    if (client == nullptr || client->Native == nullptr) {
        return nullptr;
    }
    // Still null when the client has its module but Init has not made the table yet. The pointer
    // is borrowed from the module, so use it at once and do not keep it.
    return client->Native->nativeDelegate.get();
}

// Without a format, to_chars writes the fewest digits that read back as the same value of T. A
// float 0.1f becomes "0.1" and then the double 0.1, where a direct cast would give
// 0.10000000149011612. If the conversion fails the result is empty, which NumberFromText passes on
// as text.
template <class T>
std::string ShortestText(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// A double made from the value's text, as the platform's own number type reads
// it; text that is no number passes as text rather than failing the report.
PlatformMapValue NumberFromText(const std::string& text) {
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be a number: "12.5" becomes 12.5, while "12px" is left with two unread
    // characters and stays text, as does a number outside a double's range such as "1e999".
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
        return number;
    }
    return text;
}

// Text, bool, int32 and the empty value pass as they are, lists and array tokens become JSON
// arrays, and the remaining kinds go through text to a double. A 64-bit integer beyond 2^53 may be
// rounded on the way: 9007199254740993 arrives as 9007199254740992.
PlatformMapValue ToPlatformValue(const JVariant& value) {
    return std::visit(
        [&value](const auto& v) -> PlatformMapValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, std::string> ||
                          std::is_same_v<T, int32_t> || std::is_same_v<T, bool>) {
                return v;
            } else if constexpr (std::is_same_v<T, JVariant::List>) {
                return PlatformJsonArray{JToken::Create(value)->ToString()};
            } else if constexpr (std::is_same_v<T, std::shared_ptr<JToken>>) {
                if (v->IsArray()) {
                    return PlatformJsonArray{v->ToString()};
                }
                return NumberFromText(v->ToString());
            } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
                return NumberFromText(std::to_string(v));
            } else {
                return NumberFromText(ShortestText(v));
            }
        },
        value.Data());
}

}  // namespace

// Looks the bridge up on each call instead of holding it, so the platform may keep this object
// longer than the client runs; an answer arriving then is dropped without a log line.
void NativeModule::AndroidDelegate::onCallback(int id, std::string content) {
    if (NativeDelegate* bridge = RunningBridge()) {
        bridge->OnCallback(id, content);
    }
}

void NativeModule::AndroidDelegate::onEvent(std::string evt, std::string content) {
    if (NativeDelegate* bridge = RunningBridge()) {
        bridge->OnEvent(evt, content);
    }
}

// The numbers are what the platform side's GetFunc receives, so an entry may change only together
// with the platform. std::less<> lets getFunc search with a string_view without building a string.
const std::map<std::string, int, std::less<>>& NativeModule::funcIdMap() {
    static const std::map<std::string, int, std::less<>> ids = {
        {"ins", 0},
        {"setCallback", 1},
        {"reportEvent", 2},
        {"getChannelName", 3},
        {"getPkgType", 4},
        {"getDeviceID", 5},
        {"getDeviceInfo", 6},
        {"init", 10},
        {"login", 11},
        {"logout", 12},
        {"openUserCenter", 15},
        {"quit", 16},
        {"openWebView", 17},
        {"review", 18},
        {"moreGame", 19},
        {"initAds", 20},
        {"isVideoAdsReady", 21},
        {"showVideoAds", 22},
        {"showInterAds", 23},
        {"showBannerAds", 24},
        {"hideBannerAds", 25},
        {"showNativeAds", 26},
        {"hideNativeAds", 27},
        {"showFloatAds", 28},
        {"hideFloatAds", 29},
        {"initLeaderboard", 30},
        {"showLeaderboard", 31},
        {"reportLeaderboard", 32},
        {"share", 33},
        {"vibrator", 34},
        {"connectSNS", 35},
        {"localNotification", 36},
        {"cleanNotification", 37},
        {"home", 39},
        {"showBoxAds", 41},
        {"hideBoxAds", 42},
        {"cameraScan", 43},
        {"savePhoto", 44},
        {"checkCloudArchive", 45},
        {"uploadCloudArchive", 46},
        {"downloadCloudArchive", 47},
        {"queryAuthInfo", 49},
        {"fetchAppLinkData", 50},
    };
    return ids;
}

PlatformSide& NativeModule::GetJavaIns() {
    PlatformSide* side = PlatformSide::Current();
    if (side == nullptr) {
        throw GameError(
            "No platform side is installed: install one with PlatformSide::Install before the "
            "client starts");
    }
    return *side;
}

// Fails in two ways, told apart by the text: "not found in dict" means the name has no entry in
// funcIdMap, plain "not found" that the platform gave no method for its number. For "vibrator",
// for example, the platform is asked for number 34.
std::string NativeModule::getFunc(std::string_view name) {
    auto found = funcIdMap().find(name);
    if (found == funcIdMap().end()) {
        throw GameError("NativeFunc " + std::string(name) + " not found in dict");
    }
    std::string method = GetJavaIns().GetFunc(found->second);
    if (method.empty()) {
        throw GameError("NativeFunc " + std::string(name) + " not found");
    }
    return method;
}

PlatformResult NativeModule::CallNative(std::string_view name, PlatformArgs args) {
    std::string method = getFunc(name);
    return GetJavaIns().Call(method, std::move(args));
}

std::string NativeModule::CallText(std::string_view name) {
    PlatformResult result = CallNative(name, {});
    const std::string* text = std::get_if<std::string>(&result);
    return text != nullptr ? *text : std::string();
}

NativeDelegate& NativeModule::Bridge() {
    if (nativeDelegate == nullptr) {
        throw GameError(
            "The native bridge takes callbacks and events only after its Init: initialise the "
            "client first");
    }
    return *nativeDelegate;
}

// Callers run this while building their argument list, so the callback is in the table before the
// platform is called, and an answer given during the call finds it.
int NativeModule::Wrap(Action cb) {
    return Bridge().WrapCallback(std::move(cb));
}

void NativeModule::Init(Done cb) {
    // Made before the check for a platform side, so that wrapping and listening work even without
    // one. A repeated Init starts with an empty table and ids from 1 again.
    nativeDelegate = std::make_shared<NativeDelegate>();
    if (PlatformSide::Current() == nullptr) {
        // Tools and tests that start a client without a device still start; the
        // operations themselves report the missing side when they are called.
        Log::Error("[Native] No platform side is installed: the client starts without one");
        if (cb) {
            cb();
        }
        return;
    }
    // Registered before setCallback gives the platform its way back in, so an update sent right
    // then is not lost. setCallback in turn precedes "init", whose answer arrives through that
    // delegate.
    nativeDelegate->RegisterEvent(Defines::ConfigUpdateEvent,
                                  [](const std::shared_ptr<JObject>& payload) {
                                      if (Client* client = Client::Ins()) {
                                          client->Config.UpdateThirdConfig(payload);
                                      }
                                  });
    CallNative("setCallback", {std::make_shared<AndroidDelegate>()});
    int id = Wrap([cb = std::move(cb)](const std::shared_ptr<JObject>& ret) {
        if (Client* client = Client::Ins()) {
            client->Config.UpdateNativeConfig(ret->At("Config")->OptObject());
            if (client->Login != nullptr) {
                client->Login->LoginData = ret->At("LoginData")->OptObject();
            }
        }
        // Runs last, so whoever waits for the start finds the configuration and the login data
        // already filled in.
        if (cb) {
            cb();
        }
    });
    CallNative("init", {int32_t{id}});
}

NativeDelegate::Listeners::Token NativeModule::RegisterEvent(const std::string& evt, Action cb) {
    return Bridge().RegisterEvent(evt, std::move(cb));
}

void NativeModule::RemoveEvent(const std::string& evt, NativeDelegate::Listeners::Token token) {
    Bridge().RemoveEvent(evt, token);
}

void NativeModule::OnEvent(const std::string& evt, const std::string& content) {
    Bridge().OnEvent(evt, content);
}

std::string NativeModule::GetChannelName() {
    return CallText("getChannelName");
}

std::string NativeModule::GetPkgType() {
    return CallText("getPkgType");
}

// Tries the id in memory, the stored one, the platform's and last the engine's own, and stores a
// newly found one. From then on the stored id wins, so the device keeps its id even if the
// platform later answers differently.
std::string NativeModule::GetDeviceID() {
    if (!_deviceID.empty()) {
        return _deviceID;
    }
    std::string stored = PlayerPrefsAES::GetString(Defines::SettingUDID);
    if (!stored.empty()) {
        _deviceID = stored;
        return _deviceID;
    }
    std::string id = CallText("getDeviceID");
    // Spaces go before the comparison, so an answer of nothing but spaces counts as empty.
    std::erase(id, ' ');
    if (id.empty() || id == NO_DEVICE_ID) {
        id = SystemInfo::DeviceUniqueIdentifier();
    }
    PlayerPrefsAES::SetString(Defines::SettingUDID, id);
    _deviceID = id;
    return _deviceID;
}

std::shared_ptr<JObject> NativeModule::GetDeviceInfo() {
    return JObject::OptParse(CallText("getDeviceInfo"));
}

void NativeModule::ReportEvent(const std::string& actionId, const Parameters* parameters) {
    PlatformMap map;
    if (parameters != nullptr) {
        map.reserve(parameters->size());
        for (const auto& [key, value] : *parameters) {
            map.emplace_back(key, ToPlatformValue(value));
        }
    }
    CallNative("reportEvent", {actionId, std::move(map)});
}

void NativeModule::Login(const std::shared_ptr<JObject>& ext, Action cb) {
    std::string text = ext != nullptr ? ext->ToString() : std::string("{}");
    CallNative("login", {std::move(text), int32_t{Wrap(std::move(cb))}});
}

void NativeModule::Logout() {
    CallNative("logout", {});
}

void NativeModule::OpenUserCenter() {
    CallNative("openUserCenter", {});
}

void NativeModule::Quit() {
    CallNative("quit", {});
}

void NativeModule::Home() {
    CallNative("home", {});
}

void NativeModule::OpenNativeView(const std::string& url) {
    CallNative("openWebView", {url});
}

void NativeModule::Review() {
    CallNative("review", {});
}

void NativeModule::MoreGame() {
    CallNative("moreGame", {});
}

void NativeModule::InitAds() {
    CallNative("initAds", {});
}

bool NativeModule::IsVideoAdsReady(const std::string& placement) {
    PlatformResult result = CallNative("isVideoAdsReady", {placement});
    // Gives nullptr when the platform answered with something other than a bool, which reads as
    // not ready.
    const bool* ready = std::get_if<bool>(&result);
    return ready != nullptr && *ready;
}

// The braced list is evaluated left to right, so start gets the lower id: after id 4, start is 5
// and finish 6. An empty callback sends -1 and uses up no id. The two are answered separately.
void NativeModule::ShowVideoAds(const std::string& placement, Action start, Action finish) {
    CallNative("showVideoAds",
               {placement, int32_t{Wrap(std::move(start))}, int32_t{Wrap(std::move(finish))}});
}

void NativeModule::ShowInterAds(const std::string& placement, Action start, Action finish) {
    CallNative("showInterAds",
               {placement, int32_t{Wrap(std::move(start))}, int32_t{Wrap(std::move(finish))}});
}

void NativeModule::ShowBannerAds(const std::string& placement, Action start, Action finish) {
    CallNative("showBannerAds",
               {placement, int32_t{Wrap(std::move(start))}, int32_t{Wrap(std::move(finish))}});
}

void NativeModule::HideBannerAds() {
    CallNative("hideBannerAds", {});
}

void NativeModule::ShowNativeAds(const std::string& placement, const std::string& info) {
    CallNative("showNativeAds", {placement, info});
}

void NativeModule::HideNativeAds() {
    CallNative("hideNativeAds", {});
}

void NativeModule::ShowFloatAds(const std::string& placement, const std::string& info) {
    CallNative("showFloatAds", {placement, info});
}

void NativeModule::HideFloatAds() {
    CallNative("hideFloatAds", {});
}

void NativeModule::ShowBoxAds(const std::string& placement, const std::string& info) {
    CallNative("showBoxAds", {placement, info});
}

void NativeModule::HideBoxAds() {
    CallNative("hideBoxAds", {});
}

void NativeModule::FetchAppLinkData(Action onDone) {
    CallNative("fetchAppLinkData", {int32_t{Wrap(std::move(onDone))}});
}

void NativeModule::InitLeaderboard() {
    CallNative("initLeaderboard", {});
}

void NativeModule::ShowLeaderboard(const std::string& id) {
    CallNative("showLeaderboard", {id});
}

void NativeModule::ReportLeaderboard(const std::string& id, const std::string& score) {
    CallNative("reportLeaderboard", {id, score});
}

void NativeModule::Share(const std::string& text, const std::string& imagePath,
                         const std::string& url) {
    CallNative("share", {text, imagePath, url});
}

void NativeModule::Vibrator(int32_t duration, int32_t amplitude) {
    CallNative("vibrator", {duration, amplitude});
}

// The time goes over as a 64-bit integer with no change of unit.
void NativeModule::LocalNotification(const std::string& title, const std::string& message,
                                     int64_t time, bool isRepeatDay) {
    CallNative("localNotification", {title, message, time, isRepeatDay});
}

void NativeModule::CleanNotification() {
    CallNative("cleanNotification", {});
}

void NativeModule::ConnectSNS(const std::string& snsName, Action cb) {
    CallNative("connectSNS", {snsName, int32_t{Wrap(std::move(cb))}});
}

// Asks no platform: cb hears {"Status": true} before this returns, not a frame later as with the
// bridge's callbacks, so it works before Init too.
void NativeModule::RequestTracking(const Action& cb) {
    if (cb) {
        auto status = std::make_shared<JObject>();
        status->Set("Status", true);
        cb(status);
    }
}

void NativeModule::CameraScan(Action cb) {
    CallNative("cameraScan", {int32_t{Wrap(std::move(cb))}});
}

// Arguments are told apart by position: here the callback id comes first, whereas the cloud
// archive calls send it after the file name.
void NativeModule::SavePhoto(Action cb, const std::string& fileName, PlatformBytes image) {
    CallNative("savePhoto", {int32_t{Wrap(std::move(cb))}, fileName, std::move(image)});
}

// As with the other bridge callbacks, cb may get an empty object when the answer was no JSON
// object, so it has to cope with absent fields.
void NativeModule::CheckCloudArchive(const std::string& fileName, Action cb) {
    CallNative("checkCloudArchive", {fileName, int32_t{Wrap(std::move(cb))}});
}

void NativeModule::UploadCloudArchive(const std::string& fileName, Action cb) {
    CallNative("uploadCloudArchive", {fileName, int32_t{Wrap(std::move(cb))}});
}

void NativeModule::DownloadCloudArchive(const std::string& fileName, Action cb) {
    CallNative("downloadCloudArchive", {fileName, int32_t{Wrap(std::move(cb))}});
}

// Sends no callback id, so nothing waits in the table for this request, and the call's direct
// result is dropped.
void NativeModule::QueryAuthInfo(const std::string& bizId, const std::string& uid) {
    CallNative("queryAuthInfo", {bizId, uid});
}

}  // namespace tabby
