// The account service's answers, as a login and an identity check read them:
// what they keep on the device and what they tell the player.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

#include "client/KLPassLogin.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "fuzz/FuzzHome.h"
#include "fuzz/FuzzService.h"
#include "json/JObject.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/views/ModTip.h"

namespace {

using namespace tabby;

// An engine with the tip layer the service's messages show on.
class Screen {
public:
    Screen() {
        fuzz::FuzzHome::Get();
        if (setenv("TABBY_ACCOUNT_SERVICE_URL", _service.Url().c_str(), 1) != 0) {
            std::abort();
        }
        RegisterDialogTemplates();
        Node* canvas = _engine.CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddChild("ModTip")->AddComponent<ModTip>();
        KLPassLogin::SetAppID("app-7");
    }

    void Answer(std::string_view body) { _service.Answer(body); }

    // Steps frames until `done`, as the answer arrives in real time.
    template <class Done>
    void RunUntil(Done done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            _runner.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

private:
    fuzz::FuzzService _service;
    Engine _engine;
    HeadlessRunner _runner{_engine};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept to the process's end: the statics its components listen to go first.
    static Screen& screen = *new Screen();
    screen.Answer(std::string_view(reinterpret_cast<const char*>(data), size));
    bool loggedIn = false;
    KLPassLogin::Login("tabby", "pw", [&loggedIn](std::shared_ptr<JObject>) { loggedIn = true; });
    screen.RunUntil([&loggedIn] { return loggedIn; });
    bool checked = false;
    KLPassLogin::BindCard("name", "id", [&checked](bool) { checked = true; });
    screen.RunUntil([&checked] { return checked; });
    return 0;
}
