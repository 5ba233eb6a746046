/*
 * Runs the headless game twice on one data directory, first with the shipped configuration and
 * then with TV mode switched on, and counts the ad requests that reach a local server.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Program.h"
#include "app/TvModeOverride.h"
#include "client/AdServer.h"
#include "engine/base/Paths.h"

namespace tabby::test {
namespace {

TEST(TvModeTest, AConfigurationOverrideWithTvModeOnFetchesAHouseAdAtStart) {
    AdServer server;
    server.Answer(AdServer::GET_AD, AdServer::AdAnswer(3, 1, "https://tabby.example/app", ""));
    std::string dataDir = Paths::DataDir().string();
    setenv("TABBY_KELOAD_URL", server.Url().c_str(), 1);
    ProgramResult shipped = RunProgram({"--headless", "--frames", "300", "--data-dir", dataDir});
    EXPECT_EQ(shipped.exitCode, 0) << shipped.err;
    // The service is reachable in this run too, so only the configuration holds the request back.
    EXPECT_EQ(server.Requests(AdServer::GET_AD), 0);

    WriteTvModeOverride(Paths::DataDir());
    ProgramResult tv = RunProgram({"--headless", "--frames", "300", "--data-dir", dataDir});
    unsetenv("TABBY_KELOAD_URL");
    EXPECT_EQ(tv.exitCode, 0) << tv.err;
    // The count covers both runs: 0 + 1.
    EXPECT_EQ(server.Requests(AdServer::GET_AD), 1) << tv.err;
    EXPECT_FALSE(server.FormOf(AdServer::GET_AD)["udid"].empty());
}

}  // namespace
}  // namespace tabby::test
