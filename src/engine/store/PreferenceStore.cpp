#include "engine/store/PreferenceStore.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/store/StoreError.h"

namespace tabby {

namespace {

constexpr std::string_view SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) WITHOUT ROWID;";

constexpr std::string_view UPSERT =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

constexpr std::string_view SELECT = "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2";

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(SqliteDatabase::Open(file, SCHEMA)));
}

PreferenceStore& PreferenceStore::Default() {
    static std::unique_ptr<PreferenceStore> store;
    return OpenDefaultStore(store, Paths::DataDir() / DEFAULT_FILE_NAME);
}

bool PreferenceStore::HasKey(std::string_view key) {
    SqliteDatabase::Statement query(*_db, "SELECT 1 FROM prefs WHERE key = ?1");
    query.Bind(1, key);
    return query.Step();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    SqliteDatabase::Statement remove(*_db, "DELETE FROM prefs WHERE key = ?1");
    remove.Bind(1, key).Run();
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    SqliteDatabase::Statement query(*_db, SELECT);
    query.Bind(1, key).Bind(2, "string");
    return query.Step() ? query.Text(0) : std::string(defaultValue);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    SqliteDatabase::Statement query(*_db, SELECT);
    query.Bind(1, key).Bind(2, "int");
    if (!query.Step()) {
        return defaultValue;
    }
    // SQLite reads 1e300 as the largest integer, which an int then wraps to -1.
    std::int64_t value = query.Int64(0);
    if (!query.IsInteger(0) || value < INT32_MIN || value > INT32_MAX) {
        Log::Error("preference \"" + std::string(key) + "\" holds " + query.Text(0) +
                   ", which is no int; " + std::to_string(defaultValue) + " is used");
        return defaultValue;
    }
    return static_cast<int>(value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    SqliteDatabase::Statement query(*_db, SELECT);
    query.Bind(1, key).Bind(2, "float");
    return query.Step() ? static_cast<float>(query.Double(0)) : defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    SqliteDatabase::Statement upsert(*_db, UPSERT);
    upsert.Bind(1, key).Bind(2, "string").Bind(3, value).Run();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    SqliteDatabase::Statement upsert(*_db, UPSERT);
    upsert.Bind(1, key).Bind(2, "int").Bind(3, static_cast<std::int64_t>(value)).Run();
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    SqliteDatabase::Statement upsert(*_db, UPSERT);
    upsert.Bind(1, key).Bind(2, "float").Bind(3, static_cast<double>(value)).Run();
}

}  // namespace tabby
