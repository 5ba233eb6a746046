#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tabby {

// One SQLite database file in WAL mode. A committed write survives the program
// being killed or crashing at any moment. Commits are not synced to the device
// one by one (synchronous=NORMAL): they cost tens of microseconds instead of
// a device flush each, which the game does several times per turn on the main
// thread; a power cut may lose the last commits but never corrupts the file.
//
// Every failure after opening throws StoreError naming the file.
class SqliteDatabase {
    // A statement kept prepared, and whether a use has it now.
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

public:
    // A stored value as SQLite holds it: a whole number, a real number or text.
    using Value = std::variant<std::int64_t, double, std::string>;

    // Opens `file`, creating it (and running `schema`) when it is new. A file that
    // is not a database, is corrupt or cannot be opened is logged, moved aside
    // under a new name ("<file>.broken-<UTC time>") together with its journal, and
    // a fresh database takes its place; the old file is never overwritten.
    // Throws SetupError when no usable database can be had (the file or its
    // directory is write-protected, the file is locked, or it could not be moved).
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file,
                                                std::string_view schema);
    // A real number as SQLite turns it into text ("1.0e+300"), the way a look at
    // the file would show it.
    static std::string RealText(double number);
    // ".broken-<UTC time>": what a file or an entry kept aside is named with.
    static std::string BrokenSuffix();
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    const std::filesystem::path& File() const { return _file; }
    // Where a broken file found at opening was moved; empty when there was none.
    const std::filesystem::path& MovedAside() const { return _movedAside; }

    // One use of a prepared statement; parameters are bound by position,
    // starting at 1. The database prepares each SQL text once and keeps it for
    // the next use of the same text, since the stores run the same few
    // statements several times a turn; the end of a use resets the statement,
    // so that it holds no read snapshot or lock between uses. A text that is
    // in use already (a use inside another) gets a statement of its own.
    class Statement {
    public:
        Statement(SqliteDatabase& db, std::string_view sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& Bind(int index, std::string_view text);
        Statement& Bind(int index, std::int64_t number);
        Statement& Bind(int index, double number);
        Statement& BindValue(int index, const Value& value);
        // Runs to the next row: true when there is one.
        bool Step();
        // Runs a statement that returns no rows.
        void Run();
        bool IsNull(int column) const;
        // Whether the column holds an integer (not a real number, a text or a blob).
        bool IsInteger(int column) const;
        std::int64_t Int64(int column) const;
        double Double(int column) const;
        std::string Text(int column) const;
        // The column as it is stored (a blob reads as text).
        Value Column(int column) const;

    private:
        SqliteDatabase& _db;
        sqlite3_stmt* _statement = nullptr;
        // The database's kept statement in use here; null when this use has its own.
        Prepared* _kept = nullptr;
    };

    // Runs SQL without parameters (schema, pragmas).
    void Execute(std::string_view sql);
    // Runs `writes` in one transaction: a program killed at any moment leaves
    // all of them in the file or none. When one of them fails, none is kept
    // and the StoreError goes on to the caller.
    void WriteTogether(const std::function<void()>& writes);

    // Tests only: `hook` runs before every commit of every database, where a
    // test can end the program to see what a kill at that moment keeps.
    static void BeforeEveryCommit(std::function<void()> hook);

private:
    SqliteDatabase(sqlite3* handle, std::filesystem::path file);
    [[noreturn]] void Fail(std::string_view what, int code) const;
    sqlite3_stmt* Prepare(std::string_view sql, unsigned flags);

    sqlite3* _handle;
    // The statements kept for reuse, by their SQL text.
    std::map<std::string, Prepared, std::less<>> _prepared;
    std::filesystem::path _file;
    std::filesystem::path _movedAside;
};

// The store of type Store kept in `file`: opened on first use and opened anew
// when the data directory has moved (tests give each run its own). Throws
// SetupError when the file cannot be opened.
template <class Store>
Store& OpenDefaultStore(std::unique_ptr<Store>& store, const std::filesystem::path& file) {
    if (store == nullptr || store->Database().File() != file) {
        store.reset();
        store = Store::Open(file);
    }
    return *store;
}

}  // namespace tabby
