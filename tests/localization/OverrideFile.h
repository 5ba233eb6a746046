/*
 * Writes the zip archives that stand in for override files in the tests, one kind well formed and
 * one whose headers misstate the size of its entry. Both helpers use ASSERT macros, which only
 * return from the helper itself, so a caller runs on after a failure here.
 */
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace tabby {

// An override file: a zip archive holding the given entries.
inline void WriteOverrideFile(const std::filesystem::path& file,
                              const std::map<std::string, std::string>& entries) {
    std::filesystem::create_directories(file.parent_path());
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [entry, bytes] : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the
        // bytes have to live until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// An archive of one small stored entry whose headers claim `claim` bytes.
inline void WriteClaimingArchive(const std::filesystem::path& file, const std::string& entry,
                                 uint32_t claim) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    const std::string bytes = "tiny";
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE);
    ASSERT_GE(index, 0);
    // Stored, so the four bytes lie in the file as they are and only the claimed size is wrong.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    ASSERT_EQ(zip_close(archive), 0);
    std::string archiveBytes;
    {
        std::ifstream in(file, std::ios::binary);
        archiveBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The uncompressed size of the local header (at 22) and of the central one (at 24).
    auto patch = [&](const std::string& signature, size_t offset) {
        size_t at = archiveBytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        // Zip fields are little-endian: 0xFFFFFFF0 is written as F0 FF FF FF. The file keeps its
        // length.
        for (size_t k = 0; k < 4; ++k) {
            archiveBytes[at + offset + k] = static_cast<char>((claim >> (8 * k)) & 0xFF);
        }
    };
    patch(std::string("PK\x03\x04", 4), 22);
    patch(std::string("PK\x01\x02", 4), 24);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << archiveBytes;
}

}  // namespace tabby
