/*
 * Stores typed preferences as rows of a KeyTable, each value beside the name of its kind. The
 * getters go through Find, which treats a row of another kind as absent, so they fall back to the
 * caller's default. The setters and DeleteKey go through Report, which turns a StoreError into a
 * log entry and remembers its text in `_failure`. Reads are not wrapped this way, so their errors
 * reach the caller.
 */
#include "engine/store/PreferenceStore.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/store/StoreError.h"

namespace tabby {

namespace {

// The value column has no declared type, so SQLite keeps each value as it was bound: a whole
// number stays whole and a real stays real.
constexpr std::string_view SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) WITHOUT ROWID;";

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(SqliteDatabase::Open(file, SCHEMA)));
}

PreferenceStore& PreferenceStore::Default() {
    static std::unique_ptr<PreferenceStore> store;
    return OpenDefaultStore(store, Paths::DataDir() / DEFAULT_FILE_NAME);
}

template <class Write>
void PreferenceStore::Report(Write write) {
    try {
        write();
    } catch (const StoreError& e) {
        // Three writes in a row failing with the same text log one entry; a different text logs
        // again.
        if (_failure != e.what()) {
            Log::Exception(e, "the preference is kept and written with the next change");
        }
        _failure = e.what();
        return;
    }
    // Recovery is announced only when nothing is left in memory, and clearing the text lets the
    // same failure be logged anew later.
    if (!_failure.empty() && !_prefs.HoldsWrites()) {
        Log::Info(_db->File().filename().string() + " is written again");
        _failure.clear();
    }
}

bool PreferenceStore::HasKey(std::string_view key) {
    return _prefs.Find(key).has_value();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Report([&] { _prefs.Remove(key); });
}

std::optional<KeyTable::Value> PreferenceStore::Find(std::string_view key, std::string_view kind) {
    std::optional<KeyTable::Row> row = _prefs.Find(key);
    // A key set with SetInt and read with GetFloat gives the default, not the converted number.
    if (!row || row->kind != kind) {
        return std::nullopt;
    }
    return std::move(row->value);
}

void PreferenceStore::Put(std::string_view key, std::string_view kind, KeyTable::Value value) {
    // The value is moved out inside the lambda, so Report may run it only once.
    Report([&] { _prefs.Put(key, {std::string(kind), std::move(value)}); });
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<KeyTable::Value> value = Find(key, "string");
    return value ? KeyTable::Text(*value) : std::string(defaultValue);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    std::optional<KeyTable::Value> value = Find(key, "int");
    if (!value) {
        return defaultValue;
    }
    // A real number (1e300) or a text is no int, nor is a number beyond one.
    const auto* whole = std::get_if<std::int64_t>(&*value);
    // The null test must come first. A stored 2147483648 is one too large and gives the default
    // instead of wrapping to a negative number.
    if (whole == nullptr || *whole < INT32_MIN || *whole > INT32_MAX) {
        Log::Error("preference \"" + std::string(key) + "\" holds " + KeyTable::Text(*value) +
                   ", which is no int; " + std::to_string(defaultValue) + " is used");
        return defaultValue;
    }
    return static_cast<int>(*whole);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    std::optional<KeyTable::Value> value = Find(key, "float");
    // Nothing checks the stored form here: the text "abc" under the kind "float" reads as 0, not
    // as the default.
    return value ? static_cast<float>(KeyTable::Real(*value)) : defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, "string", std::string(value));
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    // Widened because GetInt accepts only the 64-bit alternative of the value.
    Put(key, "int", static_cast<std::int64_t>(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, "float", static_cast<double>(value));
}

}  // namespace tabby
