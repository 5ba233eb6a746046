#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/AccountServer.h"
#include "client/KLPassLogin.h"
#include "client/NativeFixture.h"
#include "client/NativeModule.h"
#include "data/PlayerPrefsAES.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "json/JObject.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/views/ModTip.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

// A client with its native bridge, an account service on the loopback, no
// stored account, and the common tip to read the player's messages from.
class AccountFixture : public NativeFixture {
protected:
    AccountFixture() {
        client->AddModule(client->Native);
        RegisterDialogTemplates();
        setenv("TABBY_ACCOUNT_SERVICE_URL", server.Url().c_str(), 1);
        setenv("TABBY_ACCOUNT_WEB_URL", "https://account.test", 1);
        for (const char* key : {KLPassLogin::KLPASS_USERNAME, KLPassLogin::KLPASS_PASSWORD,
                                KLPassLogin::KLPASS_USERAGREE}) {
            PlayerPrefsAES::DeleteKey(key);
        }
        KLPassLogin::SetAppID("app-7");
        KLPassLogin::OpenID.clear();
        KLPassLogin::Token.clear();
        KLPassLogin::isBindCard = false;
    }
    ~AccountFixture() override {
        unsetenv("TABBY_ACCOUNT_SERVICE_URL");
        unsetenv("TABBY_ACCOUNT_WEB_URL");
    }

    // A canvas with the tip layer, for fixtures without the view layers.
    void AddTipLayer() {
        Node* canvas = engine.CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddChild("ModTip")->AddComponent<ModTip>();
    }
    // Steps frames until `done` or about five seconds of real time.
    template <class Done>
    void RunUntil(Done done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            runner.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The login result `start` hands back, once it arrived.
    std::shared_ptr<JObject> Result(const std::function<void(KLPassLogin::LoginCallback)>& start) {
        bool called = false;
        std::shared_ptr<JObject> result;
        start([&](std::shared_ptr<JObject> answer) {
            called = true;
            result = std::move(answer);
        });
        RunUntil([&] { return called; });
        EXPECT_TRUE(called) << "no answer";
        return result;
    }
    static std::string Tip() {
        return CommonTip::Ins() != nullptr ? CommonTip::Ins()->Content->Content() : "";
    }

    AccountServer server;
};

}  // namespace tabby
