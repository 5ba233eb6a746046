#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/store/KeyTable.h"
#include "engine/store/SqliteDatabase.h"

namespace tabby {

// The game's key-value save store: typed values (bool, int, 64-bit int, float,
// double, string) and records (text that the caller serialises, such as JSON)
// under string keys, in one SQLite file. Every store commits on its own, so a
// value is in the file when Store returns, unless a Transaction is open: then
// the values go to the file together when it ends. A store the file refuses
// (a full disk) throws StoreError, and the value is kept in memory, read from
// there and written again with the next store (see KeyTable).
//
// Loading a missing key, a key that holds another type or a number beyond its
// type (a real number, or 2^40 for an int), and any failure of the
// file throw StoreError; callers ask KeyExists first.
class SaveStore {
public:
    // What changes together, such as a payment and what it buys: the values
    // stored while the transaction lives go to the file in one SQLite
    // transaction when it ends, so that a program killed at any moment keeps
    // all of them or none. Transactions nest; the outermost one writes. A
    // failure there is logged, and the values are written with the next store.
    class Transaction {
    public:
        explicit Transaction(SaveStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // Ends the transaction before its end of life, for a caller that
        // reports a failure itself: as a store, it throws StoreError when
        // the file refuses the values (they stay held for the next store).
        void Commit();
        // Ends the transaction without its values: the store reads and keeps
        // what it had before it, as if the program had been killed then. One
        // inside another leaves its values to the outer one.
        void Drop();

    private:
        SaveStore& _store;
        bool _ended = false;
    };

    // Opens (or creates) the store in `file`; see SqliteDatabase::Open for how a
    // broken file is handled. Throws SetupError when it cannot be opened.
    static std::unique_ptr<SaveStore> Open(const std::filesystem::path& file);
    // The default store, "save.db" in the data directory, opened on first use
    // (and again when the data directory changes). Throws SetupError when it
    // cannot be opened.
    static SaveStore& Default();
    static constexpr const char* DEFAULT_FILE_NAME = "save.db";

    bool KeyExists(std::string_view key);

    template <class T>
    T Load(std::string_view key);
    template <class T>
    void Store(std::string_view key, const T& value);

    std::string LoadRecord(std::string_view key);
    void StoreRecord(std::string_view key, std::string_view text);

    // Moves the value of `key` to a new key, "<key>.broken-<UTC time>", so that
    // a damaged value is kept for a look later and never written over; returns
    // the new key. A move the file refuses is logged and kept like a
    // Transaction's values.
    std::string SetAside(std::string_view key);
    // Every key, in byte order.
    std::vector<std::string> Keys();

    const SqliteDatabase& Database() const { return *_db; }
    SqliteDatabase& Database() { return *_db; }

private:
    enum class Kind { Bool, Int, Long, Float, Double, String, Record };

    explicit SaveStore(std::unique_ptr<SqliteDatabase> db)
        : _db(std::move(db)), _entries(*_db, "entries") {}

    template <class T>
    static constexpr Kind KindOf();
    static const char* KindName(Kind kind);

    void StoreValue(std::string_view key, Kind kind, KeyTable::Value value);
    // The value of `key`, checked to be of `kind`; throws StoreError otherwise.
    KeyTable::Value LoadValue(std::string_view key, Kind kind);
    // A whole number within [low, high]; throws StoreError for anything else.
    std::int64_t LoadWhole(std::string_view key, Kind kind, std::int64_t low, std::int64_t high);

    std::unique_ptr<SqliteDatabase> _db;
    KeyTable _entries;
};

template <class T>
constexpr SaveStore::Kind SaveStore::KindOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return Kind::Bool;
    } else if constexpr (std::is_same_v<T, int>) {
        return Kind::Int;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return Kind::Long;
    } else if constexpr (std::is_same_v<T, float>) {
        return Kind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return Kind::Double;
    } else {
        static_assert(std::is_same_v<T, std::string>, "the save store holds no such type");
        return Kind::String;
    }
}

template <class T>
T SaveStore::Load(std::string_view key) {
    constexpr Kind kind = KindOf<T>();
    if constexpr (kind == Kind::Float || kind == Kind::Double) {
        return static_cast<T>(KeyTable::Real(LoadValue(key, kind)));
    } else if constexpr (kind == Kind::String) {
        return KeyTable::Text(LoadValue(key, kind));
    } else if constexpr (kind == Kind::Bool) {
        return LoadWhole(key, kind, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max()) != 0;
    } else {
        return static_cast<T>(
            LoadWhole(key, kind, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
}

template <class T>
void SaveStore::Store(std::string_view key, const T& value) {
    constexpr Kind kind = KindOf<T>();
    if constexpr (kind == Kind::Float || kind == Kind::Double) {
        StoreValue(key, kind, static_cast<double>(value));
    } else if constexpr (kind == Kind::String) {
        StoreValue(key, kind, value);
    } else {
        StoreValue(key, kind, static_cast<std::int64_t>(value));
    }
}

}  // namespace tabby
