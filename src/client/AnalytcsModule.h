#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/BaseModule.h"
#include "client/NativeModule.h"
#include "client/OrbitConfig.h"
#include "core/StatParam.h"
#include "data/RoundRecord.h"
#include "engine/scene/Event.h"

namespace tabby {

// Statistics: named events go to the platform side's analytics; sessions and
// logins go to the Orbit service, which this module starts.
class AnalytcsModule : public BaseModule {
public:
    // What the Orbit service is told about this installation, read from the
    // client configuration and the platform side at every use.
    class OrbitConfig : public tabby::OrbitConfig {
    public:
        std::string AppID() const override;
        std::string UDID() const override;
        std::string PkgType() const override;
        // The version code, a point and the installed patch's version code (-1
        // without one): "12.-1".
        std::string PkgVersion() const override;
        std::shared_ptr<JObject> DeviceInfo() const override;
    };

    // Starts the Orbit service with the device id as the account, once the
    // native bridge is initialised; without a platform side it starts nothing.
    // Finishes at once.
    void Init(Done cb) override;
    void Ready() override {}
    // Stops passing the service's configuration to the client.
    void Destroy() override;
    void OnStart() {}
    void OnEnd() {}

    void SetAccount(const std::string& id, const std::string& name);
    void SetValid();
    // Sends one event to the platform side; `label` is not sent. Texts and
    // numbers pass as they are, every other value as its text ("True", "False";
    // a missing value as an empty text).
    void Event(const std::string& id, const std::string& label,
               const NativeModule::Parameters* param);

    // Sends a round's statistics event through its shared kind; the hook of the
    // round and its board.
    static void ReportRoundEvent(const std::string& id, const std::vector<StatParam>& params);
    // Keeps a finished round in the player's statistics.
    static void RecordRound(const RoundRecord& round);
    // Counts the gems that a statistics event says were won or paid into the
    // player's statistics; every event passes here, with a client or without.
    static void CountGems(const std::string& id, const NativeModule::Parameters* param);

private:
    std::optional<tabby::Event<std::shared_ptr<JObject>>::Token> _configListener;
};

}  // namespace tabby
