/*
 * Opens a SQLite file and prepares it for use, then runs SQL on it and turns SQLite's error codes
 * into exceptions. Opening goes through TryOpen, whose Attempt decides what follows: a usable
 * handle becomes the object, a broken file is moved aside and opening is tried once more, and
 * anything else throws SetupError. After that, Statement objects borrow prepared statements from
 * the database's map and hand them back when destroyed, so they must end before the database does.
 * One commit hook is shared by the connections opened here.
 */
#include "engine/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/SetupError.h"
#include "engine/store/StoreError.h"
#include "engine/time/TimeUtil.h"

namespace tabby {

namespace {

enum class Outcome { Ok, Broken, Failed };

// Twice SQLite's default, so that a saved round (some 6 KB of text, written at
// every turn) fits in the page of its row: a commit then writes that one page
// to the log instead of a chain of overflow pages and the free list they pass
// through.
constexpr int PAGE_SIZE = 8192;
// In bytes, 4 << 20 = 4194304; TryOpen divides it by the file's page size, giving 512 pages of
// 8192 bytes or 1024 pages of 4096.
constexpr int LOG_LIMIT = 4 << 20;

std::function<void()>& CommitHook() {
    static std::function<void()> hook;
    return hook;
}

int RunCommitHook(void* /*unused*/) {
    if (CommitHook()) {
        CommitHook()();
    }
    return 0;
}

// The handle is set only with Outcome::Ok, and whoever receives it must close it; in the other
// cases Fail has closed it already.
struct Attempt {
    sqlite3* handle = nullptr;
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

bool IsBrokenCode(int code, bool existed) {
    // The low byte is the primary code: SQLITE_CORRUPT_INDEX, 779, gives 779 & 0xff = 11,
    // SQLITE_CORRUPT. A file that cannot be opened counts as broken only if it was there before,
    // because otherwise there is nothing to move.
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
           (existed && primary == SQLITE_CANTOPEN);
}

// Runs one pragma or schema text; returns the first column of the first row.
int RunSetup(sqlite3* handle, std::string_view sql, std::string& firstValue) {
    sqlite3_stmt* statement = nullptr;
    int rc =
        sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    // One step is enough, as only the first row is wanted. Without a row, firstValue keeps its
    // earlier text.
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

Attempt Fail(sqlite3* handle, int code, bool existed, std::string reason) {
    sqlite3_close(handle);
    return {nullptr, IsBrokenCode(code, existed) ? Outcome::Broken : Outcome::Failed,
            std::move(reason)};
}

Attempt TryOpen(const std::filesystem::path& file, std::string_view schema) {
    std::error_code ignored;
    // Asked before opening, because SQLITE_OPEN_CREATE would make the file exist.
    bool existed = std::filesystem::exists(file, ignored);
    sqlite3* handle = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        return Fail(handle, rc, existed, reason);
    }
    // A write-protected file opens for reading only; every save would then fail.
    if (sqlite3_db_readonly(handle, "main") == 1) {
        return Fail(handle, SQLITE_READONLY, existed, "the file is write-protected");
    }
    sqlite3_extended_result_codes(handle, 1);
    // Waits up to 5000 ms for another connection's lock; after that SQLITE_BUSY counts as Failed,
    // so a locked file is not moved.
    sqlite3_busy_timeout(handle, 5000);
    std::string value;
    const auto setup = [&](const std::string& sql) {
        rc = RunSetup(handle, sql, value);
        return rc == SQLITE_OK;
    };
    // The page size takes effect on a new file only: it is fixed once the
    // file has pages.
    if (!setup("PRAGMA page_size=" + std::to_string(PAGE_SIZE)) ||
        !setup("PRAGMA journal_mode=WAL")) {
        return Fail(handle, rc, existed, sqlite3_errmsg(handle));
    }
    if (value != "wal") {
        return Fail(handle, SQLITE_CANTOPEN, false, "cannot switch to WAL mode");
    }
    // The log is folded into the file when it holds about 4 MB, whatever the
    // size of the file's pages: SQLite counts that limit in pages.
    if (!setup("PRAGMA page_size") ||
        !setup("PRAGMA wal_autocheckpoint=" +
               std::to_string(LOG_LIMIT / std::max(1, std::atoi(value.c_str())))) ||
        !setup("PRAGMA synchronous=NORMAL") || !setup("PRAGMA quick_check")) {
        return Fail(handle, rc, existed, sqlite3_errmsg(handle));
    }
    // quick_check reports damage as rows of text, not as an error code, so SQLITE_CORRUPT is
    // supplied by hand to reach Outcome::Broken.
    if (value != "ok") {
        std::replace(value.begin(), value.end(), '\n', ' ');
        if (constexpr size_t LIMIT = 160; value.size() > LIMIT) {
            value = value.substr(0, LIMIT) + "...";
        }
        return Fail(handle, SQLITE_CORRUPT, existed, "integrity check failed: " + value);
    }
    char* message = nullptr;
    // The schema runs at every opening, on existing files too, so its statements must tolerate
    // what they created before.
    rc = sqlite3_exec(handle, std::string(schema).c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string reason = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return Fail(handle, rc, existed, reason);
    }
    // Installed last, so the commits made by the setup above do not run the hook.
    sqlite3_commit_hook(handle, RunCommitHook, nullptr);
    return {handle, Outcome::Ok, {}};
}

// Renames the file and its WAL companions to a name not taken yet.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
               std::string& error) {
    const std::string base = file.string() + SqliteDatabase::BrokenSuffix();
    std::filesystem::path target = base;
    std::error_code ec;
    // The time in the suffix is only exact to a second, so a second file within that second gets
    // "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(target, ec) ||
                    std::filesystem::exists(target.string() + "-wal", ec);
         ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = "cannot move it aside to " + target.string() + ": " + ec.message();
        return false;
    }
    // The log can hold commits not yet folded into the file, and SQLite finds it by name; left
    // behind, it would sit beside the fresh database instead.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, ec)) {
            std::filesystem::rename(companion, target.string() + suffix, ec);
        }
    }
    movedTo = target;
    return true;
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file,
                                                     std::string_view schema) {
    const std::string wayOut = "; make the folder " + file.parent_path().string() +
                               " and its files writable, or start the game with --data-dir "
                               "naming a writable folder";
    Attempt attempt = TryOpen(file, schema);
    std::filesystem::path movedAside;
    if (attempt.outcome == Outcome::Broken) {
        std::string moveError;
        if (!MoveAside(file, movedAside, moveError)) {
            throw SetupError("database " + file.string() + " is unreadable (" + attempt.reason +
                             ") and " + moveError + wayOut);
        }
        Log::Error("database " + file.string() + " is unreadable (" + attempt.reason +
                   "); kept it as " + movedAside.string() + " and started a fresh one");
        attempt = TryOpen(file, schema);
    }
    if (attempt.outcome != Outcome::Ok) {
        throw SetupError("cannot open database " + file.string() + ": " + attempt.reason + wayOut);
    }
    std::unique_ptr<SqliteDatabase> db(new SqliteDatabase(attempt.handle, file));
    db->_movedAside = std::move(movedAside);
    return db;
}

std::string SqliteDatabase::RealText(double number) {
    char text[40];
    // The "!" makes SQLite keep a digit after the point, so 2 becomes "2.0"; 15 significant digits
    // turn 0.1 + 0.2 into "0.3".
    sqlite3_snprintf(sizeof text, text, "%!.15g", number);
    return text;
}

std::string SqliteDatabase::BrokenSuffix() {
    return ".broken-" + TimeUtil::FormatTime(TimeUtil::Timestamp(), "yyyyMMdd-HHmmss");
}

SqliteDatabase::SqliteDatabase(sqlite3* handle, std::filesystem::path file)
    : _handle(handle), _file(std::move(file)) {}

SqliteDatabase::~SqliteDatabase() {
    // sqlite3_close refuses a connection that still has statements, so they are finalized first.
    for (auto& [sql, prepared] : _prepared) {
        sqlite3_finalize(prepared.statement);
    }
    sqlite3_close(_handle);
}

// sqlite3_errmsg describes the latest call on the connection, so this must be called before any
// other SQLite call there.
void SqliteDatabase::Fail(std::string_view what, int code) const {
    throw StoreError(_file.filename().string() + ": " + std::string(what) +
                     " failed: " + (code == SQLITE_OK ? "" : sqlite3_errmsg(_handle)));
}

void SqliteDatabase::Execute(std::string_view sql) {
    int rc = sqlite3_exec(_handle, std::string(sql).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Fail(sql, rc);
    }
}

void SqliteDatabase::WriteTogether(const std::function<void()>& writes) {
    // IMMEDIATE takes the write lock now, so a busy file is noticed before any write runs. SQLite
    // does not nest BEGIN, so `writes` must not call WriteTogether on this database.
    Execute("BEGIN IMMEDIATE");
    try {
        writes();
        Execute("COMMIT");
    } catch (const StoreError&) {
        // A failed write may have ended the transaction already.
        if (sqlite3_get_autocommit(_handle) == 0) {
            // Called directly, not through Execute, so that a failing rollback cannot replace the
            // error being rethrown.
            sqlite3_exec(_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

void SqliteDatabase::BeforeEveryCommit(std::function<void()> hook) {
    CommitHook() = std::move(hook);
}

sqlite3_stmt* SqliteDatabase::Prepare(std::string_view sql, unsigned flags) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(_handle, sql.data(), static_cast<int>(sql.size()), flags,
                                &statement, nullptr);
    if (rc != SQLITE_OK) {
        Fail(sql, rc);
    }
    return statement;
}

SqliteDatabase::Statement::Statement(SqliteDatabase& db, std::string_view sql) : _db(db) {
    auto kept = db._prepared.find(sql);
    if (kept == db._prepared.end()) {
        kept =
            db._prepared.emplace(sql, Prepared{db.Prepare(sql, SQLITE_PREPARE_PERSISTENT)}).first;
    }
    // Sharing the statement would reset the outer use and lose its place in the rows. _kept stays
    // null, which tells the destructor to finalize this one.
    if (kept->second.inUse) {
        _statement = db.Prepare(sql, 0);
        return;
    }
    // A std::map keeps its elements in place when others are added, so this pointer stays valid.
    _kept = &kept->second;
    _kept->inUse = true;
    _statement = _kept->statement;
}

SqliteDatabase::Statement::~Statement() {
    if (_kept == nullptr) {
        sqlite3_finalize(_statement);
        return;
    }
    // A failed step reports its error again here; the statement is reset all the same.
    sqlite3_reset(_statement);
    // sqlite3_reset keeps bound values; without this the next use could run with an old parameter.
    sqlite3_clear_bindings(_statement);
    _kept->inUse = false;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text now, so the view need not outlive this call.
    int rc = sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        _db.Fail(sqlite3_sql(_statement), rc);
    }
    return *this;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(int index, std::int64_t number) {
    int rc = sqlite3_bind_int64(_statement, index, number);
    if (rc != SQLITE_OK) {
        _db.Fail(sqlite3_sql(_statement), rc);
    }
    return *this;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(int index, double number) {
    int rc = sqlite3_bind_double(_statement, index, number);
    if (rc != SQLITE_OK) {
        _db.Fail(sqlite3_sql(_statement), rc);
    }
    return *this;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::BindValue(int index, const Value& value) {
    std::visit([&](const auto& v) { Bind(index, v); }, value);
    return *this;
}

bool SqliteDatabase::Statement::Step() {
    int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        _db.Fail(sqlite3_sql(_statement), rc);
    }
    return false;
}

void SqliteDatabase::Statement::Run() {
    while (Step()) {
    }
}

bool SqliteDatabase::Statement::IsNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

bool SqliteDatabase::Statement::IsInteger(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_INTEGER;
}

std::int64_t SqliteDatabase::Statement::Int64(int column) const {
    // SQLite converts other types here: NULL reads as 0 and the text "12" as 12. IsInteger tells
    // them apart beforehand.
    return sqlite3_column_int64(_statement, column);
}

double SqliteDatabase::Statement::Double(int column) const {
    return sqlite3_column_double(_statement, column);
}

std::string SqliteDatabase::Statement::Text(int column) const {
    // The text is asked for first, since that may convert the value and change its length in
    // bytes. Passing the length keeps zero bytes inside the text.
    const unsigned char* text = sqlite3_column_text(_statement, column);
    int size = sqlite3_column_bytes(_statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : "";
}

SqliteDatabase::Value SqliteDatabase::Statement::Column(int column) const {
    switch (sqlite3_column_type(_statement, column)) {
        case SQLITE_INTEGER:
            return Int64(column);
        case SQLITE_FLOAT:
            return Double(column);
        // NULL ends here too and reads as an empty string; IsNull tells the two apart.
        default:
            return Text(column);
    }
}

}  // namespace tabby
