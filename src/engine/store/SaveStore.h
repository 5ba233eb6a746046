#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/store/SqliteDatabase.h"

namespace tabby {

// The game's key-value save store: typed values (bool, int, 64-bit int, float,
// double, string) and records (text that the caller serialises, such as JSON)
// under string keys, in one SQLite file. Every store commits on its own, so a
// value is in the file when Store returns.
//
// Loading a missing key, a key that holds another type or a number beyond its
// type (a real number, or 2^40 for an int), and any failure of the
// file throw StoreError; callers ask KeyExists first.
class SaveStore {
public:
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
    // the new key.
    std::string SetAside(std::string_view key);
    // Every key, in byte order.
    std::vector<std::string> Keys();

    const SqliteDatabase& Database() const { return *_db; }
    SqliteDatabase& Database() { return *_db; }

private:
    enum class Kind { Bool, Int, Long, Float, Double, String, Record };

    explicit SaveStore(std::unique_ptr<SqliteDatabase> db) : _db(std::move(db)) {}

    template <class T>
    static constexpr Kind KindOf();
    static const char* KindName(Kind kind);

    void StoreNumber(std::string_view key, Kind kind, std::int64_t value);
    void StoreNumber(std::string_view key, Kind kind, double value);
    void StoreText(std::string_view key, Kind kind, std::string_view value);
    // The row of `key`, checked to hold `kind`; throws StoreError otherwise.
    // A whole number within [low, high]; throws StoreError for anything else.
    std::int64_t LoadInt64(std::string_view key, Kind kind, std::int64_t low, std::int64_t high);
    double LoadDouble(std::string_view key, Kind kind);
    std::string LoadText(std::string_view key, Kind kind);

    std::unique_ptr<SqliteDatabase> _db;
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
        return static_cast<T>(LoadDouble(key, kind));
    } else if constexpr (kind == Kind::String) {
        return LoadText(key, kind);
    } else if constexpr (kind == Kind::Bool) {
        return LoadInt64(key, kind, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max()) != 0;
    } else {
        return static_cast<T>(
            LoadInt64(key, kind, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
}

template <class T>
void SaveStore::Store(std::string_view key, const T& value) {
    constexpr Kind kind = KindOf<T>();
    if constexpr (kind == Kind::Float || kind == Kind::Double) {
        StoreNumber(key, kind, static_cast<double>(value));
    } else if constexpr (kind == Kind::String) {
        StoreText(key, kind, value);
    } else {
        StoreNumber(key, kind, static_cast<std::int64_t>(value));
    }
}

}  // namespace tabby
