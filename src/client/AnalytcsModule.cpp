/*
 * Connects the game's statistics to three receivers: the platform side's event report, the Orbit
 * service and the player's own profile. Init subscribes to the service's configuration, then
 * starts the service and sets a first account; Destroy ends the subscription. Events are copied
 * into a parameter list of simple values before they leave. The static methods need no module
 * object and do nothing to the profile when none exists.
 */
#include "client/AnalytcsModule.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "client/Client.h"
#include "client/OrbitCenter.h"
#include "client/StatEvent.h"
#include "data/PublicDataController.h"
#include "engine/base/Log.h"
#include "json/JToken.h"
#include "localization/UpdateManager.h"
#include "platform/PlatformSide.h"

namespace tabby {

namespace {

// A bool is left out on purpose of the list: Event sends it as text, as it does other kinds not
// named here.
bool PassesAsItIs(const JVariant& value) {
    return value.Is<std::string>() || value.Is<int32_t>() || value.Is<int64_t>() ||
           value.Is<uint64_t>() || value.Is<float>() || value.Is<double>();
}

std::string TextForm(const JVariant& value) {
    // Bool and null are settled before the JSON conversion, so their spelling does not depend on
    // how a token prints them.
    if (value.Is<bool>()) {
        return value.Get<bool>() ? "True" : "False";
    }
    if (value.IsNull()) {
        return {};
    }
    return JToken::Create(value)->ToString();
}

// The "count" of a gem event, given as a number or as its text; 0 when it is
// neither or not a count.
int GemCount(const NativeModule::Parameters& param) {
    // The first "count" entry decides the result, even when it is unusable; a later one is not
    // looked at.
    for (const auto& [key, value] : param) {
        if (key != "count") {
            continue;
        }
        long long count = 0;
        if (value.Is<std::string>()) {
            const std::string& text = value.Get<std::string>();
            auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), count);
            // The whole text must be a number: "12" gives 12, while "12a", " 12", an empty text or
            // one too large for long long gives 0.
            if (fault != std::errc() || end != text.data() + text.size()) {
                return 0;
            }
        } else if (value.Is<int64_t>()) {
            count = value.Get<int64_t>();
        } else if (value.Is<int32_t>()) {
            count = value.Get<int32_t>();
        }
        // The range is tested on the wide value before the cast, so 2147483648 gives 0 and not a
        // wrapped number. Negative counts and values of other types also end as 0.
        return count > 0 && count <= INT32_MAX ? static_cast<int>(count) : 0;
    }
    return 0;
}

}  // namespace

std::string AnalytcsModule::OrbitConfig::AppID() const {
    return Client::Ins()->Config.OrbitAppID;
}

std::string AnalytcsModule::OrbitConfig::UDID() const {
    return Client::Ins()->Native->GetDeviceID();
}

std::string AnalytcsModule::OrbitConfig::PkgType() const {
    return Client::Ins()->Native->GetPkgType();
}

std::string AnalytcsModule::OrbitConfig::PkgVersion() const {
    return std::to_string(Client::Ins()->Config.VersionCode) + "." +
           std::to_string(UpdateManager::PatchVersionCode);
}

std::shared_ptr<JObject> AnalytcsModule::OrbitConfig::DeviceInfo() const {
    return Client::Ins()->Native->GetDeviceInfo();
}

void AnalytcsModule::Init(Done cb) {
    // The bridge starts without a platform side too (and says so); without one
    // there is no device id to open the Orbit session with.
    if (PlatformSide::Current() == nullptr) {
        cb();
        return;
    }
    NativeModule* native = Client::Ins()->Native;
    // The service's configuration is the client configuration's server section.
    _configListener = OrbitCenter::OnConfigInited().Add([](const std::shared_ptr<JObject>& config) {
        // The listener looks the client up when it runs instead of capturing it, since the client
        // may be gone by then.
        if (Client* client = Client::Ins()) {
            client->Config.UpdateServerConfig(config);
        }
    });
    // The answer is ignored; the start below goes on without waiting for it.
    native->RequestTracking([](const std::shared_ptr<JObject>&) {});
    OrbitCenter::Init(std::make_shared<const OrbitConfig>());
    SetAccount(native->GetDeviceID(), "none");
    cb();
}

void AnalytcsModule::Destroy() {
    // The token is empty when Init stopped early for want of a platform side. Resetting it makes a
    // second Destroy do nothing.
    if (_configListener) {
        OrbitCenter::OnConfigInited().Remove(*_configListener);
        _configListener.reset();
    }
}

void AnalytcsModule::SetAccount(const std::string& id, const std::string& name) {
    OrbitCenter::SetAccount(id, name);
}

void AnalytcsModule::SetValid() {
    OrbitCenter::SetValid();
}

void AnalytcsModule::Event(const std::string& id, const std::string& /*label*/,
                           const NativeModule::Parameters* param) {
    // A missing list is passed on as nullptr and not as an empty list, so the bridge can tell the
    // two apart.
    if (param == nullptr) {
        Client::Ins()->Native->ReportEvent(id, nullptr);
        return;
    }
    NativeModule::Parameters sent;
    sent.reserve(param->size());
    for (const auto& [key, value] : *param) {
        // Entries keep their order and repeated keys stay, because each is appended. The list is
        // local and lives only until this call returns.
        sent.emplace_back(key, PassesAsItIs(value) ? value : JVariant(TextForm(value)));
    }
    Client::Ins()->Native->ReportEvent(id, &sent);
}

void AnalytcsModule::ReportRoundEvent(const std::string& id, const std::vector<StatParam>& params) {
    const StatEvent* kind = StatEvent::Find(id);
    // An id that StatEvent does not know is logged and dropped; nothing is sent for it.
    if (kind == nullptr) {
        Log::Error("No statistic event \"" + id + "\"; add it to StatEvent before reporting it");
        return;
    }
    NativeModule::Parameters sent;
    sent.reserve(params.size());
    for (const StatParam& param : params) {
        // The visit wraps whichever type the parameter holds in a JVariant, so the number types
        // stay distinct.
        std::visit([&](const auto& value) { sent.emplace_back(param.key, JVariant(value)); },
                   param.value);
    }
    kind->Trigger(params.empty() ? nullptr : &sent);
}

void AnalytcsModule::RecordRound(const RoundRecord& round) {
    if (PublicDataController* profile = PublicDataController::Ins()) {
        profile->RecordRound(round);
    }
}

void AnalytcsModule::CountGems(const std::string& id, const NativeModule::Parameters* param) {
    PublicDataController* profile = PublicDataController::Ins();
    if (profile == nullptr || param == nullptr) {
        return;
    }
    // RecordGems takes gems won first and gems paid second. Each of the two events fills one side
    // and gives 0 for the other; other ids change nothing.
    if (id == StatEvent::获取宝石.Id()) {
        profile->RecordGems(GemCount(*param), 0);
    } else if (id == StatEvent::消耗宝石.Id()) {
        profile->RecordGems(0, GemCount(*param));
    }
}

}  // namespace tabby
