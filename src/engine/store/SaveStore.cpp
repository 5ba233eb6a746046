#include "engine/store/SaveStore.h"

#include "engine/base/Paths.h"
#include "engine/store/StoreError.h"

namespace tabby {

namespace {

// A table with row ids: one without keeps at most about a quarter of a page in
// the row and moves the rest of a saved round to overflow pages. Files made
// before keep the table they have; the statements serve both.
constexpr std::string_view SCHEMA =
    "CREATE TABLE IF NOT EXISTS entries ("
    " key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);";

constexpr std::string_view UPSERT =
    "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

}  // namespace

std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& file) {
    return std::unique_ptr<SaveStore>(new SaveStore(SqliteDatabase::Open(file, SCHEMA)));
}

SaveStore& SaveStore::Default() {
    static std::unique_ptr<SaveStore> store;
    return OpenDefaultStore(store, Paths::DataDir() / DEFAULT_FILE_NAME);
}

const char* SaveStore::KindName(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::Long:
            return "long";
        case Kind::Float:
            return "float";
        case Kind::Double:
            return "double";
        case Kind::String:
            return "string";
        case Kind::Record:
            return "record";
    }
    return "?";
}

bool SaveStore::KeyExists(std::string_view key) {
    SqliteDatabase::Statement query(*_db, "SELECT 1 FROM entries WHERE key = ?1");
    query.Bind(1, key);
    return query.Step();
}

void SaveStore::StoreNumber(std::string_view key, Kind kind, std::int64_t value) {
    SqliteDatabase::Statement upsert(*_db, UPSERT);
    upsert.Bind(1, key).Bind(2, KindName(kind)).Bind(3, value).Run();
}

void SaveStore::StoreNumber(std::string_view key, Kind kind, double value) {
    SqliteDatabase::Statement upsert(*_db, UPSERT);
    upsert.Bind(1, key).Bind(2, KindName(kind)).Bind(3, value).Run();
}

void SaveStore::StoreText(std::string_view key, Kind kind, std::string_view value) {
    SqliteDatabase::Statement upsert(*_db, UPSERT);
    upsert.Bind(1, key).Bind(2, KindName(kind)).Bind(3, value).Run();
}

namespace {

// Positions the query on the row of `key` and checks its kind.
void Find(SqliteDatabase::Statement& query, std::string_view key, const char* kind) {
    query.Bind(1, key);
    if (!query.Step()) {
        throw StoreError("save store has no key \"" + std::string(key) + "\"");
    }
    if (std::string stored = query.Text(0); stored != kind) {
        throw StoreError("save store key \"" + std::string(key) + "\" holds a value of type " +
                         stored + ", not " + kind);
    }
}

constexpr std::string_view SELECT = "SELECT kind, value FROM entries WHERE key = ?1";

}  // namespace

std::int64_t SaveStore::LoadInt64(std::string_view key, Kind kind, std::int64_t low,
                                  std::int64_t high) {
    SqliteDatabase::Statement query(*_db, SELECT);
    Find(query, key, KindName(kind));
    // SQLite reads 1e300 as the largest integer and 1.5 as 1, which an int then wraps.
    if (!query.IsInteger(1)) {
        throw StoreError("save store key \"" + std::string(key) + "\" holds " + query.Text(1) +
                         ", which is no whole number");
    }
    std::int64_t value = query.Int64(1);
    if (value < low || value > high) {
        throw StoreError("save store key \"" + std::string(key) + "\" holds " +
                         std::to_string(value) + ", beyond the range of a " + KindName(kind));
    }
    return value;
}

double SaveStore::LoadDouble(std::string_view key, Kind kind) {
    SqliteDatabase::Statement query(*_db, SELECT);
    Find(query, key, KindName(kind));
    return query.Double(1);
}

std::string SaveStore::LoadText(std::string_view key, Kind kind) {
    SqliteDatabase::Statement query(*_db, SELECT);
    Find(query, key, KindName(kind));
    return query.Text(1);
}

std::string SaveStore::LoadRecord(std::string_view key) {
    return LoadText(key, Kind::Record);
}

void SaveStore::StoreRecord(std::string_view key, std::string_view text) {
    StoreText(key, Kind::Record, text);
}

std::string SaveStore::SetAside(std::string_view key) {
    const std::string base = std::string(key) + SqliteDatabase::BrokenSuffix();
    std::string aside = base;
    for (int n = 2; KeyExists(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    SqliteDatabase::Statement rename(*_db, "UPDATE entries SET key = ?2 WHERE key = ?1");
    rename.Bind(1, key).Bind(2, aside).Run();
    return aside;
}

std::vector<std::string> SaveStore::Keys() {
    std::vector<std::string> keys;
    SqliteDatabase::Statement query(*_db, "SELECT key FROM entries ORDER BY key");
    while (query.Step()) {
        keys.push_back(query.Text(0));
    }
    return keys;
}

}  // namespace tabby
