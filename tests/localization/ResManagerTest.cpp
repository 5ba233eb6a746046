#include <gtest/gtest.h>

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/TestHttpServer.h"
#include "engine/base/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "localization/UResources.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

// A data directory with override files and an assets folder of built-in resources.
class ResManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetDataDir(_home / ::testing::UnitTest::GetInstance()->current_test_info()->name());
        _assets = Paths::DataDir() / "assets";
        WriteAsset("Audio/comboMerge.wav", "built-in combo");
        WriteAsset("Audio/moveBlock.wav", "built-in move");
        WriteAsset("ClientConfig.txt", "built-in config");
        WriteAsset("WordFilter.txt", "built-in words");
        WriteAsset("StreamingAssets/language.txt", "built-in languages");
        setenv("TABBY_ASSETS_DIR", _assets.c_str(), 1);
        Scenes::Register("Empty", [] {});
    }
    void TearDown() override {
        unsetenv("TABBY_ASSETS_DIR");
        Paths::SetDataDir(_home);
    }

    void WriteAsset(const std::string& file, const std::string& bytes) {
        fs::create_directories((_assets / file).parent_path());
        std::ofstream(_assets / file, std::ios::binary) << bytes;
    }

    static fs::path UpdateDir() {
        fs::path dir = Paths::DataDir().string() + ResManager::DOWNLOAD_DIR_NAME;
        fs::create_directories(dir);
        return dir;
    }

    // An override file: a zip archive holding the given entries.
    static void WriteOverride(const std::string& name,
                              const std::map<std::string, std::string>& entries) {
        fs::path file = UpdateDir() / name;
        int error = 0;
        zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (const auto& [entry, bytes] : entries) {
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            ASSERT_GE(zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE), 0);
        }
        ASSERT_EQ(zip_close(archive), 0);
    }

    static std::string TextOf(const std::shared_ptr<const Asset>& asset) {
        if (auto text = std::dynamic_pointer_cast<const TextAsset>(asset)) {
            return text->Text();
        }
        if (auto clip = std::dynamic_pointer_cast<const AudioClipAsset>(asset)) {
            return clip->Bytes();
        }
        return "<none>";
    }

    const fs::path _home = Paths::DataDir();
    fs::path _assets;
    Engine _engine;
};

TEST_F(ResManagerTest, OverrideFilesTakePrecedenceOverBuiltInResources) {
    WriteOverride("Audio_!_comboMerge", {{"comboMerge.wav", "override combo"}});
    WriteOverride("ClientConfig", {{"ClientConfig.txt", "override config"}});
    WriteOverride("WordFilter", {{"Other.txt", "not the asset"}});
    std::ofstream(UpdateDir() / "Audio_!_moveBlock") << "not a zip archive";

    struct Case {
        const char* path;
        AssetType type;
        const char* expected;
    };
    const Case cases[] = {
        {"Audio/comboMerge", AssetType::AudioClip, "override combo"},
        // A path without "/" maps to an override file of the same name.
        {"ClientConfig", AssetType::Text, "override config"},
        // An override without the asset, or a broken one, hides the built-in.
        {"WordFilter", AssetType::Text, "<none>"},
        {"Audio/moveBlock", AssetType::AudioClip, "<none>"},
        {"Audio/comboMerge", AssetType::Text, "<none>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(UResources::Load(c.path, c.type)), c.expected) << c.path;
    }
    WriteAsset("Other.txt", "x");
    EXPECT_EQ(TextOf(UResources::Load<TextAsset>("Absent")), "<none>");
    EXPECT_EQ(TextOf(UResources::Load<TextAsset>("Other")), "x");
}

TEST_F(ResManagerTest, OverrideObjectsAreCachedUntilAFrameAfterASceneLoad) {
    WriteOverride("ClientConfig", {{"ClientConfig.txt", "override config"}});
    auto first = UResources::Load<TextAsset>("ClientConfig");
    EXPECT_EQ(UResources::Load<TextAsset>("ClientConfig"), first);
    // Built-in resources come from the engine, which reads each file once.
    EXPECT_EQ(UResources::Load<TextAsset>("WordFilter"),
              Resources::Load("WordFilter", AssetType::Text));

    Scenes::Load("Empty");
    EXPECT_EQ(UResources::Load<TextAsset>("ClientConfig"), first);
    _engine.Step(0.016f);
    _engine.Step(0.016f);
    auto reloaded = UResources::Load<TextAsset>("ClientConfig");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(reloaded->Text(), "override config");
}

TEST_F(ResManagerTest, TheManagerSurvivesSceneLoads) {
    ResManager* manager = ResManager::Ins();
    EXPECT_EQ(manager->GetNode()->Name(), "ResManager(AUTO)");
    Scenes::Load("Empty");
    _engine.Step(0.016f);
    EXPECT_FALSE(manager->IsDestroyed());
    EXPECT_EQ(ResManager::Ins(), manager);
}

TEST_F(ResManagerTest, AsyncLoadsOfOnePathShareOneLoadAndCallBackInOrder) {
    std::vector<std::pair<int, std::shared_ptr<const TextAsset>>> calls;
    UResources::LoadAsync<TextAsset>("WordFilter",
                                     [&](auto asset) { calls.emplace_back(1, asset); });
    UResources::LoadAsync<TextAsset>("WordFilter",
                                     [&](auto asset) { calls.emplace_back(2, asset); });
    UResources::LoadAsync<TextAsset>("Absent", [&](auto asset) { calls.emplace_back(3, asset); });
    EXPECT_TRUE(calls.empty());
    _engine.Step(0.016f);
    _engine.Step(0.016f);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, 1);
    EXPECT_EQ(calls[1].first, 2);
    ASSERT_NE(calls[0].second, nullptr);
    EXPECT_EQ(calls[0].second->Text(), "built-in words");
    // Built-in loads are not cached, so one object means one load.
    EXPECT_EQ(calls[0].second, calls[1].second);
    EXPECT_EQ(calls[2].first, 3);
    EXPECT_EQ(calls[2].second, nullptr);
}

TEST_F(ResManagerTest, AsyncLoadOfACachedObjectAnswersAtOnce) {
    WriteOverride("ClientConfig", {{"ClientConfig.txt", "override config"}});
    auto cached = UResources::Load<TextAsset>("ClientConfig");
    std::shared_ptr<const TextAsset> delivered;
    UResources::LoadAsync<TextAsset>("ClientConfig", [&](auto asset) { delivered = asset; });
    EXPECT_EQ(delivered, cached);
}

TEST_F(ResManagerTest, StreamingAssetsReadFromTheirFolderOrAnOverrideFile) {
    HttpResult builtIn = UResources::LoadStreamingAsset("language.txt");
    ASSERT_TRUE(builtIn.Ok()) << builtIn.error;
    EXPECT_EQ(builtIn.body, "built-in languages");
    HttpResult missing = UResources::LoadStreamingAsset("absent.txt");
    EXPECT_FALSE(missing.Ok());
    EXPECT_FALSE(missing.error.empty());
}

TEST_F(ResManagerTest, AnOverrideFileNamedByTheStemReplacesAStreamingAsset) {
    std::ofstream(UpdateDir() / "language") << "override languages";
    EXPECT_EQ(UResources::LoadStreamingAsset("language.txt").body, "override languages");
    std::optional<HttpResult> async;
    UResources::LoadStreamingAssetAsync("language.txt", [&](HttpResult r) { async = r; });
    for (int i = 0; i < 1000 && !async; ++i) {
        _engine.Step(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(async.has_value());
    EXPECT_EQ(async->body, "override languages");
}

TEST_F(ResManagerTest, AStreamingLocationThatIsAnAddressIsUsedWithoutPrefix) {
    TestHttpServer server;
    server.server().Get("/streaming/language.txt", [](const auto&, auto& response) {
        response.set_content("served languages", "text/plain");
    });
    server.Start();
    ResManager::Ins()->SetStreamingAssetsLocation(server.Url("/streaming"));
    HttpResult result = UResources::LoadStreamingAsset("language.txt");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.body, "served languages");
}

}  // namespace
}  // namespace tabby
