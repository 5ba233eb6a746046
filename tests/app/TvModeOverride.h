#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>

#include "app/Program.h"
#include "engine/base/CipherKey.h"
#include "engine/base/Crypto.h"

namespace tabby::test {

inline const std::filesystem::path ASSETS = std::filesystem::path(TABBY_TEST_DIR) / "../../assets";

// The client configuration "ClientConfig" as an override file in the data
// directory `dataDir`: the shipped one with TV mode on, encrypted with the shipped key.
inline void WriteTvModeOverride(const std::filesystem::path& dataDir) {
    std::string plain = ReadFile(ASSETS / "ClientConfig.plain.json");
    std::string off = "\"TVMode\": false";
    ASSERT_NE(plain.find(off), std::string::npos);
    plain.replace(plain.find(off), off.size(), "\"TVMode\": true");
    CipherKey key = CipherKey::Parse(ReadFile(ASSETS / "DESKey.txt"), "DESKey", 8);
    std::string resource = Crypto::Base64Encode(Crypto::DesCbcEncrypt(plain, key.key, key.iv));

    std::filesystem::path dir = dataDir / "Update";
    std::filesystem::create_directories(dir);
    int error = 0;
    zip_t* archive = zip_open((dir / "ClientConfig").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    zip_source_t* source = zip_source_buffer(archive, resource.data(), resource.size(), 0);
    ASSERT_GE(zip_file_add(archive, "ClientConfig.txt", source, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

}  // namespace tabby::test
