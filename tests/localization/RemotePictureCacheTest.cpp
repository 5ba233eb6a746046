/*
 * Checks the disk cache for pictures fetched by address. Saving and loading are separate steps: a
 * load looks for a cached copy before it turns to the network, and a caller hands the result to
 * SaveAsset to keep it. File names are hashes of the address, so the same directory and address
 * lead back to the same file. A dead address shows that an answer came from the cache, and a local
 * server counts the requests that got through.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/TestHttpServer.h"
#include "engine/base/Paths.h"
#include "engine/scene/Engine.h"
#include "localization/RemotePictureCache.h"
#include "localization/UResources.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

// Nothing listens on port 1 of the loopback interface: the network is down.
constexpr const char* DEAD_URL = "http://127.0.0.1:1/pic/1.png";

class RemotePictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetDataDir(_home / ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { Paths::SetDataDir(_home); }

    // Ends in a slash because the cache puts the hash directly behind the directory text, as in
    // "/cache/" and "382858653".
    std::string Dir() const { return (Paths::DataDir() / "adcache").string() + "/"; }

    static std::string ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static HttpResult Download(std::string bytes) {
        return {.status = 200, .body = std::move(bytes), .error = {}};
    }

    // Read while the fixture is built, before SetUp moves the data directory, so TearDown can put
    // it back.
    const fs::path _home = Paths::DataDir();
    Engine _engine;
};

TEST_F(RemotePictureCacheTest, FileNamesComeFromAStableHashOfTheUrl) {
    // 32-bit FNV-1a of the UTF-8 bytes, as signed decimal.
    EXPECT_EQ(RemotePictureCache::HashText("http://ads.example/pic/1.png"), "382858653");
    // A hash with its top bit set comes out negative: 3934447275 less 2^32 is -360520021.
    EXPECT_EQ(RemotePictureCache::HashText("https://cdn.example/猫.png"), "-360520021");
    EXPECT_EQ(RemotePictureCache::CachedPath("/cache/", "http://ads.example/pic/1.png"),
              "/cache/382858653");
}

TEST_F(RemotePictureCacheTest, ACachedCopyIsReadEvenWithTheNetworkDown) {
    // Nothing is cached yet, so this load has to try the network and fail; the successes below can
    // then only come from the saved copy.
    HttpResult offline = UResources::LoadAsset(Dir(), DEAD_URL);
    EXPECT_FALSE(offline.Ok());
    EXPECT_FALSE(offline.error.empty());

    UResources::SaveAsset(Dir(), DEAD_URL, Download("picture bytes"));
    EXPECT_EQ(ReadBytes(RemotePictureCache::CachedPath(Dir(), DEAD_URL)), "picture bytes");
    HttpResult cached = UResources::LoadAsset(Dir(), DEAD_URL);
    ASSERT_TRUE(cached.Ok()) << cached.error;
    EXPECT_EQ(cached.body, "picture bytes");

    std::optional<HttpResult> async;
    UResources::LoadAssetAsync(Dir(), DEAD_URL, [&](HttpResult r) { async = std::move(r); });
    // The callback may need some frames. The bound turns a lost callback into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 1000 && !async; ++i) {
        _engine.Step(0.016f);
    }
    ASSERT_TRUE(async.has_value());
    EXPECT_EQ(async->body, "picture bytes");
}

TEST_F(RemotePictureCacheTest, SaveNeverOverwritesAndKeepsNoFailedDownload) {
    // An error page has a body too, but storing it would serve it as the picture from then on.
    UResources::SaveAsset(Dir(), DEAD_URL,
                          {.status = 404, .body = "error page", .error = "HTTP error 404"});
    EXPECT_FALSE(fs::exists(RemotePictureCache::CachedPath(Dir(), DEAD_URL)));
    UResources::SaveAsset(Dir(), DEAD_URL, Download("first"));
    UResources::SaveAsset(Dir(), DEAD_URL, Download("second"));
    EXPECT_EQ(ReadBytes(RemotePictureCache::CachedPath(Dir(), DEAD_URL)), "first");
    // No partial files are left beside the copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 1);
}

TEST_F(RemotePictureCacheTest, RemoveDeletesTheCachedCopy) {
    // Nothing is cached yet: removing an absent copy counts as success.
    EXPECT_TRUE(UResources::RemoveAsset(Dir(), DEAD_URL));
    UResources::SaveAsset(Dir(), DEAD_URL, Download("bytes"));
    EXPECT_TRUE(UResources::RemoveAsset(Dir(), DEAD_URL));
    EXPECT_FALSE(fs::exists(RemotePictureCache::CachedPath(Dir(), DEAD_URL)));
}

TEST_F(RemotePictureCacheTest, PicturesAreFetchedOnceAndThenServedFromTheCache) {
    int hits = 0;
    TestHttpServer server;
    server.server().Get("/pic.png", [&](const auto&, auto& response) {
        ++hits;
        // The length is given because the bytes end in a zero, which a plain literal would lose.
        response.set_content(std::string("\x89PNG\0", 5), "image/png");
    });
    server.Start();
    std::string url = server.Url("/pic.png");
    std::optional<HttpResult> fetched;
    UResources::LoadAssetAsync(Dir(), url, [&](HttpResult r) { fetched = std::move(r); });
    for (int i = 0; i < 5000 && !fetched; ++i) {
        _engine.Step(0.016f);
        // Stepping alone could use up the rounds before the real transfer is done; the pause gives
        // it about five seconds at the least.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fetched.has_value());
    ASSERT_TRUE(fetched->Ok()) << fetched->error;
    UResources::SaveAsset(Dir(), url, *fetched);
    EXPECT_EQ(UResources::LoadAsset(Dir(), url).body, std::string("\x89PNG\0", 5));
    // The load after the save was answered from disk, so the server saw only the first request.
    EXPECT_EQ(hits, 1);
}

TEST_F(RemotePictureCacheTest, AddressesFromOutsideNeverReadLocalFiles) {
    fs::path secret = Paths::DataDir() / "secret.txt";
    std::ofstream(secret) << "secret";
    // The file exists and could be read, so the refusal has to come from the kind of address.
    HttpResult result = UResources::LoadAsset(Dir(), Http::FileUrl(secret));
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.body, "");
}

}  // namespace
}  // namespace tabby
