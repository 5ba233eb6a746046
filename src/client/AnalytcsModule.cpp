/*
 * Sends statistics along two routes: events go to the native bridge, while the account and session
 * calls go to OrbitCenter. Init subscribes to the service's configuration, starts the service and
 * sets the account, in that order, and Destroy ends the subscription. Event hands any id straight
 * to the bridge after converting its values, whereas ReportRoundEvent accepts only ids that
 * StatEvent knows and triggers the event through the entry it finds.
 */
#include "client/AnalytcsModule.h"

#include <utility>

#include "client/Client.h"
#include "client/OrbitCenter.h"
#include "client/StatEvent.h"
#include "engine/base/Log.h"
#include "json/JToken.h"
#include "localization/UpdateManager.h"
#include "platform/PlatformSide.h"

namespace tabby {

namespace {

// A bool is deliberately absent from this list, so Event sends it as text through TextForm.
bool PassesAsItIs(const JVariant& value) {
    return value.Is<std::string>() || value.Is<int32_t>() || value.Is<int64_t>() ||
           value.Is<uint64_t>() || value.Is<float>() || value.Is<double>();
}

std::string TextForm(const JVariant& value) {
    if (value.Is<bool>()) {
        return value.Get<bool>() ? "True" : "False";
    }
    // Null is answered before the JSON conversion below, so the empty text does not depend on how
    // a JSON null is written.
    if (value.IsNull()) {
        return {};
    }
    return JToken::Create(value)->ToString();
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
        if (Client* client = Client::Ins()) {
            client->Config.UpdateServerConfig(config);
        }
    });
    // The answer is dropped, and the start goes on without waiting for it.
    native->RequestTracking([](const std::shared_ptr<JObject>&) {});
    OrbitCenter::Init(std::make_shared<const OrbitConfig>());
    SetAccount(native->GetDeviceID(), "none");
    cb();
}

void AnalytcsModule::Destroy() {
    // Resetting the token makes a second Destroy do nothing.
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
    if (param == nullptr) {
        // A null list stays null, while an empty one is sent on as an empty list.
        Client::Ins()->Native->ReportEvent(id, nullptr);
        return;
    }
    NativeModule::Parameters sent;
    sent.reserve(param->size());
    for (const auto& [key, value] : *param) {
        sent.emplace_back(key, PassesAsItIs(value) ? value : JVariant(TextForm(value)));
    }
    // The list is a local, so its pointer is good only for the length of this call.
    Client::Ins()->Native->ReportEvent(id, &sent);
}

void AnalytcsModule::ReportRoundEvent(const std::string& id, const std::vector<StatParam>& params) {
    const StatEvent* kind = StatEvent::Find(id);
    if (kind == nullptr) {
        Log::Error("No statistic event \"" + id + "\"; add it to StatEvent before reporting it");
        return;
    }
    NativeModule::Parameters sent;
    sent.reserve(params.size());
    for (const StatParam& param : params) {
        // Wraps whichever type the variant holds, without the text conversion of Event. A type
        // added to StatParam's value must be convertible to JVariant, or this does not compile.
        std::visit([&](const auto& value) { sent.emplace_back(param.key, JVariant(value)); },
                   param.value);
    }
    // Unlike in Event, an empty list is passed as null here.
    kind->Trigger(params.empty() ? nullptr : &sent);
}

}  // namespace tabby
