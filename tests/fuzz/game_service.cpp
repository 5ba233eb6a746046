// The game service's answers, as its requests read them: the envelope with its
// error or payload, read by the feedback check as a flag and by a journal
// upload as the service's values (the heartbeat and the remote configuration).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "client/OrbitCenter.h"
#include "client/OrbitConfig.h"
#include "engine/scene/Engine.h"
#include "fuzz/FuzzHome.h"
#include "fuzz/FuzzService.h"
#include "json/JObject.h"
#include "json/JToken.h"

namespace {

using namespace tabby;

class Installation : public OrbitConfig {
public:
    std::string AppID() const override { return "app-7"; }
    std::string UDID() const override { return "device-7"; }
    std::string PkgType() const override { return "test"; }
    std::string PkgVersion() const override { return "1.0"; }
    std::shared_ptr<JObject> DeviceInfo() const override { return std::make_shared<JObject>(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzHome::Get();
    // As in the game, the first tree is made before the service's state, so that
    // the pool it comes from outlives the trees that state keeps to the end.
    static const JTokenPtr first = JToken::Parse("{}");
    static fuzz::FuzzService service;
    static const bool pointed = [] {
        return setenv(OrbitCenter::URL_VARIABLE, service.Url().c_str(), 1) == 0;
    }();
    if (!pointed) {
        std::abort();
    }
    // Kept to the process's end: the statics its components listen to go first.
    [[maybe_unused]] static Engine& engine = *new Engine();
    service.Answer(std::string_view(reinterpret_cast<const char*>(data), size));
    bool answered = false;
    OrbitCenter::CheckFeedbackRedPoint("uid", [&answered](bool) { answered = true; });
    fuzz::FuzzService::PollUntil([&answered] { return answered; });
    // A new session's opening record is uploaded at once.
    OrbitCenter::ForgetState();
    OrbitCenter::Init(std::make_shared<Installation>());
    if (OrbitCenter::SendLogs()) {
        fuzz::FuzzService::PollUntil([] { return !OrbitCenter::IsSendingLog(); });
    }
    return 0;
}
