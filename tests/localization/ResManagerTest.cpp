/*
 * Checks how resources are found when downloaded override files lie beside the built-in ones. Each
 * test gets its own data directory with an assets folder, writes overrides into the update folder
 * and loads through UResources, which works with the ResManager. Overrides that cannot be used are
 * renamed, logged and passed over for the shipped resource. The manager remembers what it has
 * tried and loaded, so tests that change files between loads destroy it and step the engine first.
 * Further tests cover size bounds, caching across scene loads, the order of async callbacks and
 * streaming assets.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildRole.h"
#include "engine/TestHttpServer.h"
#include "engine/base/LogWatch.h"
#include "engine/base/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/time/TimeUtil.h"
#include "localization/OverrideFile.h"
#include "localization/UResources.h"
#include "localization/ZipAssetSource.h"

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
        // A scene without content, so that tests can cause a scene change and nothing else.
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
        // Joined as text and not with the path operator, which would drop the data directory if
        // the name began with a slash.
        fs::path dir = Paths::DataDir().string() + ResManager::DOWNLOAD_DIR_NAME;
        fs::create_directories(dir);
        return dir;
    }

    static void WriteOverride(const std::string& name,
                              const std::map<std::string, std::string>& entries) {
        WriteOverrideFile(UpdateDir() / name, entries);
    }

    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    // "Audio/comboMerge" looks for the file Audio_!_comboMerge and in it for the entry
    // comboMerge.wav: the whole path names the archive, the last part the entry.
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
        // An override without the asset, or a broken one, gives way to the built-in.
        {"WordFilter", AssetType::Text, "built-in words"},
        {"Audio/moveBlock", AssetType::AudioClip, "built-in move"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(UResources::Load(c.path, c.type)), c.expected) << c.path;
    }
    WriteAsset("Other.txt", "x");
    EXPECT_EQ(TextOf(UResources::Load<TextAsset>("Absent")), "<none>");
    // The WordFilter archive also holds an Other.txt, but an entry is found only through the file
    // named after its own path, so the built-in "x" is returned.
    EXPECT_EQ(TextOf(UResources::Load<TextAsset>("Other")), "x");
}

TEST_F(ResManagerTest, UnusableOverridesAreSetAsideAndTheShippedResourceIsUsed) {
    WriteAsset("Table.json", R"({"shipped": true})");
    // The check handed to Load: an empty string accepts the text, anything else rejects the
    // override and becomes the fault named in the log.
    auto objectsOnly = [](const TextAsset& text) -> std::string {
        return text.Text().starts_with("{") ? "" : "its text is no JSON object";
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> write;
        const char* fault;
    };
    const Case cases[] = {
        {"not a zip", [](const fs::path& file) { std::ofstream(file) << "PK but no zip"; },
         "not a zip archive"},
        // libzip reads no bytes as an archive without entries.
        {"empty file", [](const fs::path& file) { std::ofstream{file}; },
         "it holds no asset Table of the type asked for"},
        {"without its entry",
         [](const fs::path& file) { WriteOverrideFile(file, {{"Other.json", "{}"}}); },
         "it holds no asset Table of the type asked for"},
        {"an empty entry",
         [](const fs::path& file) { WriteOverrideFile(file, {{"Table.json", ""}}); },
         "its text is no JSON object"},
        {"a list", [](const fs::path& file) { WriteOverrideFile(file, {{"Table.json", "[]"}}); },
         "its text is no JSON object"},
        {"an entry claiming 4 GB",
         [](const fs::path& file) { WriteClaimingArchive(file, "Table.json", 0xFFFFFFF0u); },
         "its entry Table.json claims 4294967280 bytes, more than the 67108864 allowed"},
        // Sparse: the file takes no room on the disk.
        {"a file beyond the bound",
         [](const fs::path& file) {
             std::ofstream{file};
             // One byte more than 128 MiB, which is 134217728, so the file fails the bound by the
             // smallest step.
             fs::resize_file(file, ResManager::MAX_OVERRIDE_BYTES + 1);
         },
         "it is 134217729 bytes long, more than the 134217728 allowed"},
        {"an entry claiming more than it holds",
         [](const fs::path& file) { WriteClaimingArchive(file, "Table.json", 100); },
         "its entry Table.json is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file set aside in the round before, since the round ends by expecting
        // exactly one name. UpdateDir makes the folder again.
        fs::remove_all(UpdateDir());
        const fs::path file = UpdateDir() / "Table";
        c.write(file);
        // A new manager reads the folder afresh, as a new start does.
        if (ResManager* old = ResManager::Ins()) {
            _engine.Destroy(old->GetNode());
            _engine.Step(0.016f);
        }
        // Started anew in each round, so the counts below cover this case alone.
        LogWatch log;
        auto loaded = UResources::Load<TextAsset>("Table", objectsOnly);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Text(), R"({"shipped": true})");
        // One line names the file and the fault; the file is kept beside, under a new name.
        EXPECT_EQ(log.Count("[ResManager] Override file " + file.string() + " is unusable: "), 1);
        EXPECT_EQ(log.Count(c.fault), 1);
        EXPECT_EQ(log.Count("and the shipped resource is used"), 1);
        EXPECT_FALSE(fs::exists(file));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(UpdateDir())) {
            names.push_back(entry.path().filename().string());
        }
        // Exactly one file under a new name: it was moved, neither copied nor deleted.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0].starts_with("Table.broken-")) << names[0];
        // Once set aside it is not tried again.
        EXPECT_EQ(UResources::Load<TextAsset>("Table", objectsOnly), loaded);
        // Still one line after the second load, so the manager did not go back to the file.
        EXPECT_EQ(log.Count("[ResManager]"), 1);
    }
}

TEST_F(ResManagerTest, AnOverrideSetAsideInTheSameSecondAsAnotherKeepsItsOwnName) {
    // This second is 10:00:00 UTC on the day in the names below, so the stamp for the new file is
    // already taken.
    TimeUtil::SetNowForTest(1798020000);
    WriteAsset("Table.json", "shipped");
    std::ofstream(UpdateDir() / "Table.broken-20261223-100000") << "set aside before";
    std::ofstream(UpdateDir() / "Table") << "not a zip archive";
    EXPECT_EQ(TextOf(UResources::Load<TextAsset>("Table")), "shipped");
    // The clock is set through a static call and would stay fixed for later tests.
    TimeUtil::SetNowForTest(std::nullopt);
    EXPECT_EQ(ReadFile(UpdateDir() / "Table.broken-20261223-100000"), "set aside before");
    // The number at the end keeps the earlier file from being replaced; both contents survive.
    EXPECT_EQ(ReadFile(UpdateDir() / "Table.broken-20261223-100000-2"), "not a zip archive");
}

TEST_F(ResManagerTest, AnEntryLargerThanTheBoundIsRefused) {
    WriteAsset("Table.json", "shipped");
    // This entry really holds its 67108865 bytes, one more than 64 MiB. Even uncompressed the
    // archive stays below the 128 MiB bound for files, so it is the bound for entries that refuses
    // it.
    WriteOverride("Table", {{"Table.json", std::string(ZipAssetSource::MAX_ENTRY_BYTES + 1, ' ')}});
    LogWatch log;
    auto loaded = UResources::Load<TextAsset>("Table");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Text(), "shipped");
    EXPECT_EQ(
        log.Count("its entry Table.json claims 67108865 bytes, more than the 67108864 allowed"), 1);
}

// Reads an override entry that claims 4 GB under a small address-space limit;
// exits 0 when it was refused, 1 when it was read, and dies when it was allocated.
const ChildRole claimReader("zip-claim-reader", [] {
    // The archive is read before the limit is set, so the limit bears only on opening it and
    // reading the entry.
    std::string bytes;
    {
        std::ifstream in(std::getenv("TABBY_CLAIM_ARCHIVE"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    std::ifstream status("/proc/self/status");
    std::string line;
    long long usedKb = 0;
    while (std::getline(status, line)) {
        if (line.starts_with("VmSize:")) {
            // "VmSize:" is seven characters long; stoll skips the blanks after it and stops before
            // the unit, which is kB.
            usedKb = std::stoll(line.substr(7));
        }
    }
    // Leaves 512 MiB above what the process already uses: plenty for ordinary work, far too little
    // for a buffer of the claimed 4294967280 bytes.
    limit.rlim_cur = static_cast<rlim_t>(usedKb * 1024 + (512ll << 20));
    setrlimit(RLIMIT_AS, &limit);
    std::string error;
    auto bundle = ZipAssetSource::Open(std::move(bytes), error);
    // An archive that does not open also gives 1, so 0 means that it opened and the entry was
    // refused.
    return bundle != nullptr && !bundle->Read("Table.json") ? 0 : 1;
});

TEST_F(ResManagerTest, AnEntryClaimingGigabytesTakesNoMoreMemoryThanItHolds) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    const fs::path archive = Paths::DataDir() / "claiming.zip";
    WriteClaimingArchive(archive, "Table.json", 0xFFFFFFF0u);
    // Both variables are set before the fork because execv hands the current environment to the
    // new program, where they select the role and name its archive.
    setenv(CHILD_ROLE_VARIABLE, "zip-claim-reader", 1);
    setenv("TABBY_CLAIM_ARCHIVE", archive.c_str(), 1);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    // Only the program name is passed, so nothing on the command line tells the child what to do.
    char* argv[] = {self.data(), nullptr};
    pid_t child = fork();
    if (child == 0) {
        execv(self.c_str(), argv);
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the parent, and 127 fails the check for 0.
        _exit(127);
    }
    // Cleared before the first ASSERT, which could leave the test early and let later children
    // inherit the role.
    unsetenv(CHILD_ROLE_VARIABLE);
    unsetenv("TABBY_CLAIM_ARCHIVE");
    ASSERT_NE(child, -1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A failed allocation that nobody catches ends the child by a signal, which shows here and not
    // as an exit code.
    ASSERT_TRUE(WIFEXITED(status)) << "the reader died";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ResManagerTest, OverrideObjectsAreCachedUntilAFrameAfterASceneLoad) {
    WriteOverride("ClientConfig", {{"ClientConfig.txt", "override config"}});
    auto first = UResources::Load<TextAsset>("ClientConfig");
    EXPECT_EQ(UResources::Load<TextAsset>("ClientConfig"), first);
    // Built-in resources come from the engine, which reads each file once.
    EXPECT_EQ(UResources::Load<TextAsset>("WordFilter"),
              Resources::Load("WordFilter", AssetType::Text));

    Scenes::Load("Empty");
    // Asking for the scene does not empty the cache yet; the same object is still handed out
    // before the next frame.
    EXPECT_EQ(UResources::Load<TextAsset>("ClientConfig"), first);
    // Two steps, since the cache is kept until a frame after the scene load.
    _engine.Step(0.016f);
    _engine.Step(0.016f);
    auto reloaded = UResources::Load<TextAsset>("ClientConfig");
    ASSERT_NE(reloaded, nullptr);
    // The test still holds the first object, so a new one cannot land at the same address and the
    // pointers can be compared.
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(reloaded->Text(), "override config");
}

TEST_F(ResManagerTest, TheManagerSurvivesSceneLoads) {
    // Nothing was loaded before, so asking for the manager is enough to make it, together with a
    // node of its own.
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
    // Even a resource that is not there is answered in a later frame, never from inside these
    // calls.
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
    // A failed load still calls back, with null, so a waiting caller is not left hanging.
    EXPECT_EQ(calls[2].second, nullptr);
}

TEST_F(ResManagerTest, AsyncLoadOfACachedObjectAnswersAtOnce) {
    WriteOverride("ClientConfig", {{"ClientConfig.txt", "override config"}});
    auto cached = UResources::Load<TextAsset>("ClientConfig");
    std::shared_ptr<const TextAsset> delivered;
    // No frame is stepped before the check: for a cached object the callback runs inside
    // LoadAsync, so a caller has to be ready for it before the call returns.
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
    // Unlike other overrides this is no zip archive: the file is named without the extension and
    // its bytes are the content.
    std::ofstream(UpdateDir() / "language") << "override languages";
    EXPECT_EQ(UResources::LoadStreamingAsset("language.txt").body, "override languages");
    std::optional<HttpResult> async;
    UResources::LoadStreamingAssetAsync("language.txt", [&](HttpResult r) { async = r; });
    for (int i = 0; i < 1000 && !async; ++i) {
        _engine.Step(0.016f);
        // The pause gives work done outside the frame loop time to finish; the bound ends the wait
        // if no answer comes.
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
    // The location is an address already, so only "/" and the file name are added, which gives the
    // path /streaming/language.txt that the server answers.
    ResManager::Ins()->SetStreamingAssetsLocation(server.Url("/streaming"));
    HttpResult result = UResources::LoadStreamingAsset("language.txt");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.body, "served languages");
}

}  // namespace
}  // namespace tabby
