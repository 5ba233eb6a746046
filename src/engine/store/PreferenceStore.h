#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/SqliteDatabase.h"

namespace tabby {

// The engine's small preference store: string keys to a string, an int or a
// float, in its own SQLite file. A value read as another type than it was stored
// with reads as the default. Every set commits on its own.
//
// Failures of the file throw StoreError.
class PreferenceStore {
public:
    // Opens (or creates) the store in `file`; see SqliteDatabase::Open for how a
    // broken file is handled. Throws SetupError when it cannot be opened.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    // The default store, "prefs.db" in the data directory, opened on first use
    // (and again when the data directory changes). Throws SetupError when it
    // cannot be opened.
    static PreferenceStore& Default();
    static constexpr const char* DEFAULT_FILE_NAME = "prefs.db";

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);

    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // `defaultValue` also for a stored value that is no whole number of 32 bits (logged).
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0);
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);

    const SqliteDatabase& Database() const { return *_db; }

private:
    explicit PreferenceStore(std::unique_ptr<SqliteDatabase> db) : _db(std::move(db)) {}

    std::unique_ptr<SqliteDatabase> _db;
};

}  // namespace tabby
