/*
 * Checks how ClientConfig gets its values from two sources that must not mix. Load reads an
 * encrypted resource, or an override file in its place, and fills one group of fields; the native,
 * server and third sections arrive through the Update calls, merge JSON into their own object and
 * re-read another group. The tests write resources with the fixture's key, load or update, then
 * compare fields, lookups by key and the JSON text. Failure cases look at the SetupError text or
 * the log line, and the last test decrypts the shipped file with an outside tool.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/ClientConfig.h"
#include "client/ClientFixture.h"
#include "engine/base/CipherKey.h"
#include "engine/base/LogWatch.h"
#include "engine/base/Paths.h"
#include "engine/base/SetupError.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "json/JObject.h"
#include "localization/OverrideFile.h"
#include "localization/ResManager.h"

namespace tabby {
namespace {

std::shared_ptr<JObject> Json(const char* text) {
    return JObject::Parse(text);
}

// Adds nothing to ClientFixture, whose SetUp gives each test a data directory named after it, so
// files written by one test are not met by another.
class ClientConfigTest : public ClientFixture {};

TEST_F(ClientConfigTest, LoadSetsTheResourceFieldsAndLeavesTheSectionsEmpty) {
    WriteConfig(R"({"Version": "2.4.1", "VersionCode": 241, "TVMode": true, "Log": true,
                    "ShowFPS": false, "OrbitAppID": "tabby-orbit", "TypeName": "resource"})");
    ClientConfig config = ClientConfig::Load();
    EXPECT_EQ(config.Version, "2.4.1");
    EXPECT_EQ(config.VersionCode, 241);
    EXPECT_TRUE(config.TVMode);
    EXPECT_TRUE(config.Log);
    EXPECT_FALSE(config.ShowFPS);
    EXPECT_EQ(config.OrbitAppID, "tabby-orbit");
    // The comparison is on the whole text, so key order counts too. Version, VersionCode and
    // TypeName were in the resource but do not appear here, which is why the first two are checked
    // as fields.
    EXPECT_EQ(config.ToJson()->ToString(),
              R"({"TVMode":true,"Log":true,"ShowFPS":false,"OrbitAppID":"tabby-orbit"})");
    // The resource is not a section: its keys are not looked up, nor read by Update.
    EXPECT_TRUE(config["TypeName"]->IsNone());
    EXPECT_TRUE(config["Version"]->IsNone());
    // Even an empty update re-reads the section fields. Had Load put the resource's TypeName
    // "resource" into a section, it would surface now; the default "test" stays instead.
    config.UpdateNativeConfig(Json("{}"));
    EXPECT_EQ(config.TypeName, "test");
}

TEST_F(ClientConfigTest, MissingResourceKeysKeepTheirDefaults) {
    // Two ways to have no usable value: Version is absent, and VersionCode holds a text that does
    // not read as a number. Both end in the default, and neither makes Load throw.
    WriteConfig(R"({"VersionCode": "not a number"})");
    ClientConfig config = ClientConfig::Load();
    EXPECT_EQ(config.Version, "");
    EXPECT_EQ(config.VersionCode, 0);
    EXPECT_FALSE(config.TVMode);
    EXPECT_EQ(config.OrbitAppID, "");
}

TEST_F(ClientConfigTest, KeysAreLookedUpInThirdThenServerThenNativeConfig) {
    struct Case {
        const char* name;
        const char* native;
        const char* server;
        const char* third;
        const char* typeName;
    };
    // Each row gives the three sections and the value that must win. In "null in third reaches
    // server", third holds null, so the search goes on to "server" and stops there before
    // "native". With null in third and nothing elsewhere, the field keeps "test".
    const Case cases[] = {
        {"native only", R"({"TypeName": "native"})", "{}", "{}", "native"},
        {"third before native", R"({"TypeName": "native"})", "{}", R"({"TypeName": "third"})",
         "third"},
        {"server before native", R"({"TypeName": "native"})", R"({"TypeName": "server"})", "{}",
         "server"},
        {"null in third falls through", R"({"TypeName": "native"})", "{}", R"({"TypeName": null})",
         "native"},
        {"null in third reaches server", R"({"TypeName": "native"})", R"({"TypeName": "server"})",
         R"({"TypeName": null})", "server"},
        {"nowhere keeps the default", "{}", "{}", R"({"TypeName": null})", "test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientConfig config;
        config.UpdateNativeConfig(Json(c.native));
        config.UpdateServerConfig(Json(c.server));
        config.UpdateThirdConfig(Json(c.third));
        EXPECT_EQ(config.TypeName, c.typeName);
        // The lookup by key must agree with the field. In the last row it finds no value, so the
        // fallback passed to OptString gives the expected "test".
        EXPECT_EQ(config["TypeName"]->OptString("test"), c.typeName);
    }
}

TEST_F(ClientConfigTest, AnUpdateWithoutAdHideTimeDropsIt) {
    ClientConfig config;
    EXPECT_EQ(config.AdHideTime, nullptr);
    config.UpdateNativeConfig(Json(R"({"AdHideTime": [1, 3]})"));
    ASSERT_NE(config.AdHideTime, nullptr);
    EXPECT_EQ(config.AdHideTime->ToString(), "[1,3]");
    // Null in a later section does not hide the earlier array.
    config.UpdateThirdConfig(Json(R"({"AdHideTime": null})"));
    ASSERT_NE(config.AdHideTime, nullptr);
    // Removing the key from the section object does not touch the field by itself. The next
    // update, though for another section and another key, searches again, finds no array and sets
    // the field to null.
    config.NativeConfig->Remove("AdHideTime");
    config.UpdateServerConfig(Json(R"({"SupportShare": false})"));
    EXPECT_EQ(config.AdHideTime, nullptr);
}

TEST_F(ClientConfigTest, ShowInterTimesIsTwoUntilASectionSetsIt) {
    ClientConfig config;
    EXPECT_EQ(config.ShowInterTimes, 2);
    config.UpdateNativeConfig(Json(R"({"SupportShare": false})"));
    EXPECT_EQ(config.ShowInterTimes, 2);
    config.UpdateServerConfig(Json(R"({"ShowInterTimes": -1})"));
    EXPECT_EQ(config.ShowInterTimes, -1);
    // A later update without the key keeps the value that was read.
    config.ServerConfig->Remove("ShowInterTimes");
    config.UpdateThirdConfig(Json(R"({"SupportShare": true})"));
    EXPECT_EQ(config.ShowInterTimes, -1);
}

TEST_F(ClientConfigTest, ValuesOfTheWrongKindKeepTheCurrentField) {
    ClientConfig config;
    // A bad value spoils only its own field. "perhaps" and "often" are passed over, so true and 2
    // remain, while the two good values in the same object are still taken. Note that the key
    // share_url feeds the field ShareURL.
    config.UpdateNativeConfig(Json(R"({"SupportShare": "perhaps", "ShowInterTimes": "often",
                                       "SupportMoreGame": true, "share_url": "https://x.test/"})"));
    EXPECT_TRUE(config.SupportShare);
    EXPECT_EQ(config.ShowInterTimes, 2);
    EXPECT_TRUE(config.SupportMoreGame);
    EXPECT_EQ(config.ShareURL, "https://x.test/");
}

TEST_F(ClientConfigTest, SectionsDoNotSetResourceFields) {
    ClientConfig config;
    config.OrbitAppID = "from the resource";
    // The keys are valid and of the right kind, so only the split between resource fields and
    // section fields keeps them out.
    config.UpdateThirdConfig(Json(R"({"OrbitAppID": "other", "VersionCode": 9, "TVMode": true})"));
    EXPECT_EQ(config.OrbitAppID, "from the resource");
    EXPECT_EQ(config.VersionCode, 0);
    EXPECT_FALSE(config.TVMode);
}

TEST_F(ClientConfigTest, UpdatesMergeIntoTheirSectionAndRaiseOnChange) {
    ClientConfig config;
    std::vector<std::string> seen;
    // The listener reads the field and not the JSON, so it also proves that the fields are set
    // before OnChange is raised. It would record an old KeloAppID if the order were reversed.
    config.OnChange.Add([&] { seen.push_back(config.KeloAppID); });
    config.UpdateNativeConfig(Json(R"({"KeloAppID": "first", "UseKelo": true})"));
    config.UpdateNativeConfig(Json(R"({"KeloAppID": "second"})"));
    config.UpdateNativeConfig(nullptr);  // no object: nothing changes, listeners still hear
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "second"}));
    // UseKelo came only with the first update; its presence shows that the second one merged into
    // the section and did not replace it.
    EXPECT_EQ(config.NativeConfig->ToString(), R"({"KeloAppID":"second","UseKelo":true})");
    EXPECT_TRUE(config.UseKelo);
}

TEST_F(ClientConfigTest, BadResourcesStopTheStartNamingWhatFailed) {
    auto encrypted = [](const std::string& plain, const char* key) {
        return Crypto::Base64Encode(Crypto::DesCbcEncrypt(plain, key, DES_IV));
    };
    const std::string goodKey = std::string("key=") + DES_KEY + "\niv=" + DES_IV + "\n";
    const std::string goodResource = encrypted("{}", DES_KEY);
    struct Case {
        const char* name;
        std::optional<std::string> resource;  // none: no such file
        std::optional<std::string> keyResource;
        const char* message;
    };
    // Each row breaks one link of the chain: file, Base64, decryption, JSON, key resource.
    // "seven.." is 7 bytes and DES works on blocks of 8, so it fails before any padding is looked
    // at. "OtherKey" has the right 8 characters, so that row tests a wrong key, while "short" with
    // 5 tests a malformed one.
    const Case cases[] = {
        {"missing", std::nullopt, goodKey, "the resource is missing"},
        {"not Base64", "%%%%", goodKey, "its text is not Base64"},
        {"other key", encrypted(R"({"TVMode": false, "Version": "1"})", "OtherKey"), goodKey,
         "it does not decrypt with the key resource \"DESKey\""},
        {"partial block", Crypto::Base64Encode("seven.."), goodKey, "it does not decrypt"},
        {"not JSON", encrypted("Version=1", DES_KEY), goodKey,
         "its decrypted text is not a JSON object"},
        {"an array", encrypted("[1, 2]", DES_KEY), goodKey,
         "its decrypted text is not a JSON object"},
        {"no key resource", goodResource, std::nullopt, "the key resource \"DESKey\" is missing"},
        {"short key", goodResource, "key=short\niv=rows2026\n",
         "the key resource \"DESKey\" needs lines key= and iv= of 8 characters each"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case (assets0, assets1 and so on) keeps the resource of an earlier case
        // from being found where "missing" or another fault is expected.
        UseAssets("assets" + std::to_string(index++));
        if (c.resource) {
            WriteAsset("ClientConfig.txt", *c.resource);
        }
        if (c.keyResource) {
            WriteAsset("DESKey.txt", *c.keyResource);
        } else {
            // UseAssets has just written a good key resource, so a case without one has to delete
            // it.
            std::filesystem::remove(_assets / "DESKey.txt");
        }
        try {
            ClientConfig::Load();
            // Reached only when Load did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const SetupError& error) {
            std::string message = error.what();
            EXPECT_TRUE(
                message.starts_with("cannot load the client configuration \"ClientConfig\": "))
                << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

// An override that cannot be read no longer stops the start: it is kept aside,
// named in one line of the log, and the shipped configuration is used.
TEST_F(ClientConfigTest, AnOverrideThatCannotBeReadGivesWayToTheShippedConfiguration) {
    WriteConfig(R"({"Version": "shipped"})");
    auto encrypted = [](const std::string& plain, const char* key) {
        return Crypto::Base64Encode(Crypto::DesCbcEncrypt(plain, key, DES_IV));
    };
    struct Case {
        const char* name;
        std::map<std::string, std::string> entries;
        const char* fault;
    };
    const Case cases[] = {
        {"not Base64", {{"ClientConfig.txt", "%%%%"}}, "its text is not Base64"},
        {"other key",
         {{"ClientConfig.txt", encrypted(R"({"Version": "other"})", "OtherKey")}},
         "it does not decrypt with the key resource \"DESKey\""},
        {"a list",
         {{"ClientConfig.txt", encrypted("[1]", DES_KEY)}},
         "its decrypted text is not a JSON object"},
        {"no entry", {{"Other.txt", "x"}}, "it holds no asset ClientConfig"},
    };
    // The override lies under the data directory, apart from the assets, so the shipped text
    // written above stays available as the fallback.
    const std::filesystem::path file = Paths::DataDir() / "Update" / "ClientConfig";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole folder, including what the previous case left beside the override when
        // it was set aside.
        std::filesystem::remove_all(file.parent_path());
        WriteOverrideFile(file, c.entries);
        // The ResManager node is destroyed, and a frame stepped, after the file is written and
        // before Load, so that no manager from the previous case answers for the new file.
        Engine::Current().Destroy(ResManager::Ins()->GetNode());
        Engine::Current().Step(0.016f);
        LogWatch log;
        EXPECT_EQ(ClientConfig::Load().Version, "shipped");
        EXPECT_EQ(
            log.Count("[ResManager] Override file " + file.string() + " is unusable: " + c.fault),
            1);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // A good override is used.
    WriteOverrideFile(file,
                      {{"ClientConfig.txt", encrypted(R"({"Version": "override"})", DES_KEY)}});
    // The bad file of the last case has left this path, so the good one takes its place. "shipped"
    // is still in the assets, which makes "override" proof of precedence.
    Engine::Current().Destroy(ResManager::Ins()->GetNode());
    Engine::Current().Step(0.016f);
    EXPECT_EQ(ClientConfig::Load().Version, "override");
}

// Binary mode keeps the bytes as they are for the exact comparison below. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two lowercase digits per byte, high half first: 'A' is 0x41, giving "4" then "1". The loop
// variable is unsigned because a negative char would shift to a negative index into DIGITS.
std::string Hex(const std::string& bytes) {
    std::string hex;
    for (unsigned char byte : bytes) {
        static constexpr char DIGITS[] = "0123456789abcdef";
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 0xf];
    }
    return hex;
}

// Runs a shell command and collects its standard output until fread returns 0. Appending by count
// keeps zero bytes. A pipe that cannot be opened gives an empty string; a nonzero exit status
// fails the test but still returns the output.
std::string OutputOf(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[256];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, read);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// The configuration the build ships decrypts with the openssl tool and the same
// key to the plain text kept in the assets, and the game reads that text.
TEST_F(ClientConfigTest, TheShippedConfigurationDecryptsWithOpensslToThePlainText) {
    // SetUp pointed both variables at the test's own folders; without them, Paths no longer leads
    // there and the build's real files can be read.
    unsetenv("TABBY_ASSETS_DIR");
    unsetenv("TABBY_GENERATED_DIR");
    std::string plain = ReadFile(Paths::AssetsDir() / "ClientConfig.plain.json");
    CipherKey key = CipherKey::Parse(ReadFile(Paths::AssetsDir() / "DESKey.txt"), "DESKey", 8);
    std::filesystem::path shipped = Paths::GeneratedDir() / "ClientConfig.txt";
    ASSERT_TRUE(std::filesystem::exists(shipped));

    // The options -a and -A read Base64 on a single line, and -K with -iv pass the raw key in hex,
    // so no password derivation takes part. OpenSSL 3 keeps single DES in its legacy provider, and
    // naming one provider stops the default from loading by itself, hence both are named.
    std::string decrypted =
        OutputOf("openssl enc -d -des-cbc -a -A -K " + Hex(key.key) + " -iv " + Hex(key.iv) +
                 " -provider legacy -provider default -in '" + shipped.string() + "'");
    EXPECT_EQ(decrypted, plain);

    ClientConfig loaded = ClientConfig::Load();
    // The expected object is filled straight from the plain text, bypassing decryption. Version
    // and VersionCode are compared separately because ToJson leaves them out.
    ClientConfig expected;
    expected.Set(*JObject::Parse(plain));
    EXPECT_EQ(loaded.ToJson()->ToString(), expected.ToJson()->ToString());
    EXPECT_EQ(loaded.Version, expected.Version);
    EXPECT_EQ(loaded.VersionCode, expected.VersionCode);
    EXPECT_FALSE(loaded.TVMode);
}

}  // namespace
}  // namespace tabby
