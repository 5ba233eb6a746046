/*
 * Stores typed entries for saved games in a KeyTable and is strict on reading: a missing key,
 * another kind or a number out of range throws StoreError instead of giving a default. StoreValue
 * and LoadValue are the common path, with KindName supplying the kind written and later compared.
 * A Transaction opens a batch on the table, so the writes made during its life reach the file
 * together. It ends once, through Commit, Drop or its destructor.
 */
#include "engine/store/SaveStore.h"

#include "engine/base/Log.h"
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

}  // namespace

std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& file) {
    return std::unique_ptr<SaveStore>(new SaveStore(SqliteDatabase::Open(file, SCHEMA)));
}

SaveStore& SaveStore::Default() {
    static std::unique_ptr<SaveStore> store;
    return OpenDefaultStore(store, Paths::DataDir() / DEFAULT_FILE_NAME);
}

// These names are stored in the file and compared on loading, so changing one makes the entries
// already saved under it unreadable.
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

// Keeps a reference, so the store must outlive the transaction. Transactions may nest, as the
// table counts its open batches.
SaveStore::Transaction::Transaction(SaveStore& store) : _store(store) {
    _store._entries.BeginBatch();
}

void SaveStore::Transaction::Commit() {
    // Set before EndBatch, which can throw: the destructor would otherwise end the same batch
    // twice and take the count below zero.
    _ended = true;
    _store._entries.EndBatch();
}

void SaveStore::Transaction::Drop() {
    _ended = true;
    _store._entries.DropBatch();
}

// A transaction left without Commit or Drop still writes its changes, even when an exception is
// leaving the block; only Drop discards them. A failed write is caught here because an exception
// escaping a destructor ends the program.
SaveStore::Transaction::~Transaction() {
    if (_ended) {
        return;
    }
    try {
        _store._entries.EndBatch();
    } catch (const StoreError& e) {
        Log::Exception(e, "the values changed together are kept and written with the next change");
    }
}

bool SaveStore::KeyExists(std::string_view key) {
    return _entries.Find(key).has_value();
}

// Replaces whatever the key held, even a value of another kind. When the file refuses the write
// this throws, yet the new value stays held and is what later loads return.
void SaveStore::StoreValue(std::string_view key, Kind kind, KeyTable::Value value) {
    _entries.Put(key, {KindName(kind), std::move(value)});
}

KeyTable::Value SaveStore::LoadValue(std::string_view key, Kind kind) {
    std::optional<KeyTable::Row> row = _entries.Find(key);
    if (!row) {
        throw StoreError("save store has no key \"" + std::string(key) + "\"");
    }
    if (row->kind != KindName(kind)) {
        throw StoreError("save store key \"" + std::string(key) + "\" holds a value of type " +
                         row->kind + ", not " + KindName(kind));
    }
    return std::move(row->value);
}

std::int64_t SaveStore::LoadWhole(std::string_view key, Kind kind, std::int64_t low,
                                  std::int64_t high) {
    KeyTable::Value value = LoadValue(key, kind);
    // A real number or a text under a whole number's kind is no count the game wrote.
    const auto* whole = std::get_if<std::int64_t>(&value);
    if (whole == nullptr) {
        throw StoreError("save store key \"" + std::string(key) + "\" holds " +
                         KeyTable::Text(value) + ", which is no whole number");
    }
    // Both bounds are allowed values: with 0 and 255, 255 is returned and 256 throws.
    if (*whole < low || *whole > high) {
        throw StoreError("save store key \"" + std::string(key) + "\" holds " +
                         std::to_string(*whole) + ", beyond the range of a " + KindName(kind));
    }
    return *whole;
}

std::string SaveStore::LoadRecord(std::string_view key) {
    return KeyTable::Text(LoadValue(key, Kind::Record));
}

void SaveStore::StoreRecord(std::string_view key, std::string_view text) {
    StoreValue(key, Kind::Record, std::string(text));
}

// Moves an entry to a free key beside its own, kind and value unchanged, and returns that key. The
// first choice is the key with the suffix, then the same with "-2", "-3" and so on, so entries set
// aside earlier are not overwritten. With no entry under `key` nothing moves, but the name is
// still returned.
std::string SaveStore::SetAside(std::string_view key) {
    const std::string base = std::string(key) + SqliteDatabase::BrokenSuffix();
    std::string aside = base;
    for (int n = 2; KeyExists(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    if (std::optional<KeyTable::Row> row = _entries.Find(key)) {
        // Copy and removal share one batch, so the file never holds the entry under both keys or
        // neither. The batch ends with this block, in the destructor, so a refused write is
        // logged, not thrown.
        Transaction move(*this);
        _entries.Put(aside, std::move(*row));
        _entries.Remove(key);
    }
    return aside;
}

std::vector<std::string> SaveStore::Keys() {
    return _entries.Keys();
}

}  // namespace tabby
