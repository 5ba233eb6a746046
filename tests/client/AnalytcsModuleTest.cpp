#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/AnalytcsModule.h"
#include "client/Client.h"
#include "client/OrbitCenter.h"
#include "client/StatEvent.h"
#include "core/RoundFixture.h"
#include "engine/base/Paths.h"
#include "json/JObject.h"
#include "platform/DesktopPlatformSide.h"
#include "platform/PlatformSide.h"

namespace tabby {
namespace {

// A round on its screen, with the client started on the desktop platform side,
// which keeps the statistic events as lines of its statistics file.
class RoundStatisticsTest : public test::RoundTest {
protected:
    RoundStatisticsTest() {
        // The device id and the Orbit files stay in the test's own directory.
        Paths::SetDataDir(_home / ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Paths::DataDir());
        std::filesystem::create_directories(Paths::DataDir());
        _previousSide =
            PlatformSide::Install(std::make_unique<DesktopPlatformSide>(Paths::DataDir()));
        Client::Create()->Init(nullptr);
        Step();
    }
    ~RoundStatisticsTest() override {
        if (Client* client = Client::Ins()) {
            client->Destroy();
        }
        Step();
        OrbitCenter::ForgetState();
        PlatformSide::Install(std::move(_previousSide));
        Paths::SetDataDir(_home);
    }

    static std::filesystem::path StatisticsFile() {
        return Paths::DataDir() / DesktopPlatformSide::STATISTICS_FILE;
    }
    // Each line of the statistics file as the JSON text of its event without
    // its time.
    static std::vector<std::string> Events() {
        std::vector<std::string> events;
        std::ifstream in(StatisticsFile());
        for (std::string line; std::getline(in, line);) {
            std::shared_ptr<JObject> event = JObject::Parse(line);
            EXPECT_GT(event->At("time")->OptLong(0), 0);
            event->Remove("time");
            events.push_back(event->ToString());
        }
        return events;
    }
    // The same form for texts written here.
    static std::vector<std::string> Texts(const std::vector<std::string>& events) {
        std::vector<std::string> texts;
        for (const std::string& event : events) {
            texts.push_back(JObject::Parse(event)->ToString());
        }
        return texts;
    }

private:
    const std::filesystem::path _home = Paths::DataDir();
    std::unique_ptr<PlatformSide> _previousSide;
};

TEST_F(RoundStatisticsTest, ARoundsGemsAndLevelReachTheStatisticsFile) {
    ASSERT_TRUE(Client::IsInited());
    // The move fills row 0, whose first block carries three gems; the second
    // pass crosses 100 points.
    LayOutTwoPasses()->SetIsGemBlock(true);
    game->Data.Score = 90;
    Move({2, 1}, {3, 1});
    ASSERT_TRUE(FinishTurn());

    // The bridge hands wide integers to the platform as doubles.
    EXPECT_EQ(Events(),
              Texts({R"({"event":"获取宝石","params":{"way":"消除钻石方块","count":3.0}})",
                     R"({"event":"到达关卡","params":{"level":"2"}})"}));
}

TEST_F(RoundStatisticsTest, ParametersReachThePlatformAsTextsAndNumbers) {
    StatEvent::开始一局.Trigger();
    NativeModule::Parameters params{{"way", "复活"},  {"count", 15}, {"first", true},
                                    {"again", false}, {"rate", 2.5}, {"missing", nullptr}};
    StatEvent::获取宝石.Trigger(params);
    // An id the game does not know is refused, not sent.
    AnalytcsModule::ReportRoundEvent("未知", {});

    EXPECT_EQ(Events(),
              Texts({R"({"event":"开始一局","params":{}})",
                     R"({"event":"获取宝石","params":{"way":"复活","count":15,"first":"True",)"
                     R"("again":"False","rate":2.5,"missing":""}})"}));
}

TEST_F(RoundStatisticsTest, TheOrbitServiceHearsTheDeviceAndAVersionWithoutPatch) {
    AnalytcsModule::OrbitConfig config;
    EXPECT_EQ(config.PkgVersion(), std::to_string(Client::Ins()->Config.VersionCode) + ".-1");
    EXPECT_EQ(config.UDID(), Client::Ins()->Native->GetDeviceID());
    // The device is the account, named "none".
    EXPECT_EQ(OrbitCenter::CurUid(), config.UDID());
    EXPECT_FALSE(OrbitCenter::SessionID().empty());
}

TEST_F(RoundStatisticsTest, TheServiceConfigurationBecomesTheClientsServerSection) {
    ClientConfig& config = Client::Ins()->Config;
    OrbitCenter::OnConfigInited().Invoke(JObject::Parse(R"({"TypeName":"orbit"})"));
    EXPECT_EQ(config.TypeName, "orbit");
    // Not deployed: no pages of the service to open.
    EXPECT_FALSE(config.FeedbackURL.has_value());

    setenv(OrbitCenter::URL_VARIABLE, "https://orbit.example", 1);
    OrbitCenter::OnConfigInited().Invoke(JObject::Parse("{}"));
    unsetenv(OrbitCenter::URL_VARIABLE);
    EXPECT_EQ(config.CheckUpdateURL, "https://orbit.example/api/update/check");
    EXPECT_EQ(config.FeedbackURL,
              "https://orbit.example/feedback?appId=&udid=" + Client::Ins()->Native->GetDeviceID() +
                  "&uid=" + OrbitCenter::CurUid());

    // A destroyed client hears no more.
    Client::Ins()->Destroy();
    EXPECT_TRUE(OrbitCenter::OnConfigInited().Empty());
}

}  // namespace
}  // namespace tabby
