/*
 * Checks that bot, replay and scenario runs send no request to a service, while a normal headless
 * game with the same settings does. The fixture points every service variable at one counting
 * server, and each run gets a data directory with TV mode on. The counter is never reset, so the
 * game has to run last.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/TvModeOverride.h"
#include "engine/TestHttpServer.h"
#include "engine/base/Paths.h"

namespace tabby::test {
namespace {

// One loopback server for every service of the maker, counting what reaches it.
class ServicesTest : public ::testing::Test {
protected:
    // The constructor sets these and the destructor removes them, so no later test in the process
    // inherits the server's address.
    static constexpr const char* VARIABLES[] = {"TABBY_ORBIT_URL", "TABBY_KELOAD_URL",
                                                "TABBY_ACCOUNT_SERVICE_URL",
                                                "TABBY_ACCOUNT_WEB_URL"};

    ServicesTest() {
        // Runs on the server's side while the test reads the counter, hence the atomic. The empty
        // JSON object is a valid body for any caller.
        auto count = [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content("{}", "application/json");
        };
        // The pattern matches every path, so a GET or POST to an unexpected one is counted too.
        http.server().Get(".*", count);
        http.server().Post(".*", count);
        http.Start();
        for (const char* variable : VARIABLES) {
            setenv(variable, http.Url("").c_str(), 1);
        }
    }
    ~ServicesTest() override {
        for (const char* variable : VARIABLES) {
            unsetenv(variable);
        }
    }

    std::string Dir(const std::string& name) const { return (Paths::DataDir() / name).string(); }

    TestHttpServer http;
    std::atomic<int> requests = 0;
};

TEST_F(ServicesTest, TheBotRecordingsAndScenariosReachNoServiceWhileTheGameDoes) {
    // In TV mode the game asks for a house ad as it starts.
    auto tvModeDir = [this](const std::string& name) {
        std::string dir = Dir(name);
        WriteTvModeOverride(dir);
        return dir;
    };
    const std::string recording = Dir("bot.rec");
    // The order matters: the bot run writes the recording that the replay run reads.
    const std::vector<std::vector<std::string>> runs = {
        {"--bot", "--fast", "--rounds", "2", "--seed", "3", "--record", recording, "--data-dir",
         tvModeDir("bot")},
        {"--replay", recording, "--fast", "--data-dir", tvModeDir("replay")},
        {"--scenario", TABBY_TEST_DIR "/scenarios/two_pass_combo.json", "--data-dir",
         tvModeDir("scenario")},
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[0]);
        ProgramResult run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(requests, 0) << run.err;
    }
    // The same settings reach the services from the game itself.
    ProgramResult game =
        RunProgram({"--headless", "--frames", "600", "--data-dir", tvModeDir("game")});
    EXPECT_EQ(game.exitCode, 0) << game.err;
    // Without this, the zeros above could also mean that the variables have no effect.
    EXPECT_GT(requests, 0) << game.err;
}

}  // namespace
}  // namespace tabby::test
