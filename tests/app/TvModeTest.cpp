#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Program.h"
#include "client/AdServer.h"
#include "engine/base/CipherKey.h"
#include "engine/base/Crypto.h"
#include "engine/base/Paths.h"

namespace tabby::test {
namespace {

const std::filesystem::path ASSETS = std::filesystem::path(TABBY_TEST_DIR) / "../../assets";

// The client configuration "ClientConfig" as an override file in the data
// directory: the shipped one with TV mode on, encrypted with the shipped key.
void WriteTvModeOverride() {
    std::string plain = ReadFile(ASSETS / "ClientConfig.plain.json");
    std::string off = "\"TVMode\": false";
    ASSERT_NE(plain.find(off), std::string::npos);
    plain.replace(plain.find(off), off.size(), "\"TVMode\": true");
    CipherKey key = CipherKey::Parse(ReadFile(ASSETS / "DESKey.txt"), "DESKey", 8);
    std::string resource = Crypto::Base64Encode(Crypto::DesCbcEncrypt(plain, key.key, key.iv));

    std::filesystem::path dir = Paths::DataDir() / "Update";
    std::filesystem::create_directories(dir);
    int error = 0;
    zip_t* archive = zip_open((dir / "ClientConfig").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    zip_source_t* source = zip_source_buffer(archive, resource.data(), resource.size(), 0);
    ASSERT_GE(zip_file_add(archive, "ClientConfig.txt", source, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

TEST(TvModeTest, AConfigurationOverrideWithTvModeOnFetchesAHouseAdAtStart) {
    AdServer server;
    server.Answer(AdServer::GET_AD, AdServer::AdAnswer(3, 1, "https://tabby.example/app", ""));
    std::string dataDir = Paths::DataDir().string();
    setenv("TABBY_KELOAD_URL", server.Url().c_str(), 1);
    ProgramResult shipped = RunProgram({"--headless", "--frames", "300", "--data-dir", dataDir});
    EXPECT_EQ(shipped.exitCode, 0) << shipped.err;
    EXPECT_EQ(server.Requests(AdServer::GET_AD), 0);

    WriteTvModeOverride();
    ProgramResult tv = RunProgram({"--headless", "--frames", "300", "--data-dir", dataDir});
    unsetenv("TABBY_KELOAD_URL");
    EXPECT_EQ(tv.exitCode, 0) << tv.err;
    EXPECT_EQ(server.Requests(AdServer::GET_AD), 1) << tv.err;
    EXPECT_FALSE(server.FormOf(AdServer::GET_AD)["udid"].empty());
}

}  // namespace
}  // namespace tabby::test
