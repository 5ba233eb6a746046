#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/KeyTable.h"
#include "engine/store/SqliteDatabase.h"

namespace tabby {

// The engine's small preference store: string keys to a string, an int or a
// float, in its own SQLite file. A value read as another type than it was stored
// with reads as the default. Every set commits on its own.
//
// A set or delete that the file refuses (a full disk) does not throw: it is
// logged, once while the reason stays the same, and kept in memory, read from
// there and written again with the next change (see KeyTable), so that no
// caller - a frame, a component going away - ends with it. Reads that fail
// throw StoreError.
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
    explicit PreferenceStore(std::unique_ptr<SqliteDatabase> db)
        : _db(std::move(db)), _prefs(*_db, "prefs") {}

    std::optional<KeyTable::Value> Find(std::string_view key, std::string_view kind);
    void Put(std::string_view key, std::string_view kind, KeyTable::Value value);
    // Runs a write of the table; a failure is reported, not thrown.
    template <class Write>
    void Report(Write write);

    std::unique_ptr<SqliteDatabase> _db;
    KeyTable _prefs;
    // Why the last write failed; empty once one worked.
    std::string _failure;
};

}  // namespace tabby
