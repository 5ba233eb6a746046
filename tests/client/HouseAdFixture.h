#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/AdServer.h"
#include "client/AdsModule.h"
#include "client/KeloAdInfo.h"
#include "client/KeloAds.h"
#include "client/NativeFixture.h"
#include "engine/ui/Text.h"
#include "platform/PlatformDelegate.h"
#include "ui/scenes/KeloAdTemplates.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/scenes/ViewLayers.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

// A client in TV mode whose house-ad service is a loopback AdServer, with the
// view layers that show the house-ad dialog and the messages the player sees. The client starts in
// the test, by Start, so that the test sets what the first fetch hears.
class HouseAdFixture : public NativeFixture {
protected:
    static constexpr const char* LINK = "https://tabby.example/app?from=tv";

    HouseAdFixture() {
        setenv(KeloAds::URL_VARIABLE, server.Url().c_str(), 1);
        RegisterDialogTemplates();
        RegisterKeloAdTemplates();
        BuildViewLayers();
        client->Config.TVMode = true;
        client->Config.KeloAppID = "app-7";
        server.AddPicture("cat.png", AdServer::Png());
        server.Answer(AdServer::GET_AD,
                      AdServer::AdAnswer(7, 1, LINK, server.PictureUrl("cat.png")));
    }
    ~HouseAdFixture() override { unsetenv(KeloAds::URL_VARIABLE); }

    // Starts the client; the platform answers its start at once.
    void Start() {
        client->Init(nullptr);
        std::vector<RecordingPlatformSide::Made> inits = side->CallsOf("m1");
        ASSERT_EQ(inits.size(), 1u);
        std::get<std::shared_ptr<PlatformDelegate>>(inits[0].args[0])->onCallback(1, "{}");
        runner.Step();
        ASSERT_TRUE(Client::IsInited());
    }
    // Starts the client and waits for its first house ad.
    void StartWithAd() {
        Start();
        RunUntil([&] { return client->Ads->GetKeloAdInfo() != nullptr; });
        ASSERT_NE(client->Ads->GetKeloAdInfo(), nullptr);
    }
    // Steps frames until `done` or about five seconds of real time.
    template <class Done>
    void RunUntil(Done done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            runner.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static std::string Tip() {
        return CommonTip::Ins() != nullptr ? CommonTip::Ins()->Content->Content() : "";
    }

    AdServer server;
};

}  // namespace tabby
