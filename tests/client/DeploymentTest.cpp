/*
 * Checks how Deployment::Setting picks a value: a non-empty environment variable wins over
 * deploy.json, and whatever yields no text comes back as an empty string, never as an error.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/ClientFixture.h"
#include "client/Deployment.h"

namespace tabby {
namespace {

constexpr const char* VARIABLE = "TABBY_TEST_SERVICE_URL";

class DeploymentTest : public ClientFixture {
protected:
    void TearDown() override {
        // The environment outlives the fixture, so a value left set here would override the file
        // in the next test of the same process.
        unsetenv(VARIABLE);
        ClientFixture::TearDown();
    }
};

TEST_F(DeploymentTest, SettingsComeFromTheFileUnlessTheEnvironmentSetsThem) {
    WriteAsset("deploy.json", R"({"Service": "https://service.test", "Empty": ""})");
    EXPECT_EQ(Deployment::Setting("Service", VARIABLE), "https://service.test");
    EXPECT_EQ(Deployment::Setting("Missing", VARIABLE), "");
    setenv(VARIABLE, "http://127.0.0.1:9", 1);
    EXPECT_EQ(Deployment::Setting("Service", VARIABLE), "http://127.0.0.1:9");
    EXPECT_EQ(Deployment::Setting("Empty", VARIABLE), "http://127.0.0.1:9");
    setenv(VARIABLE, "", 1);
    EXPECT_EQ(Deployment::Setting("Service", VARIABLE), "https://service.test")
        << "an empty variable sets nothing";
}

TEST_F(DeploymentTest, AnythingButTextSetsNothing) {
    struct Case {
        const char* name;
        const char* file;
    };
    // The file has to be a JSON object and the value a string: 8080 is not turned into "8080", and
    // a file that cannot be parsed counts as one without settings.
    const Case cases[] = {
        {"a number", R"({"Service": 8080})"},
        {"an object", R"({"Service": {"url": "https://service.test"}})"},
        {"null", R"({"Service": null})"},
        {"no JSON", "Service=https://service.test"},
        {"an array", R"(["https://service.test"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAsset("deploy.json", c.file);
        EXPECT_EQ(Deployment::Setting("Service", VARIABLE), "");
    }
}

TEST_F(DeploymentTest, WithoutTheFileNothingIsSet) {
    EXPECT_EQ(Deployment::Setting("Service", VARIABLE), "");
}

}  // namespace
}  // namespace tabby
