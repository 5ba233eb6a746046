/*
 * Keeps rows of key, kind and value in one database table, with a map of pending writes in front
 * of it. Put and Remove both go through Hold, which notes the latest state of the key in `_held`;
 * WriteHeld then carries the whole map to the file, at once or when the outermost batch ends.
 * Reads consult the map before the table, so they see writes the file does not have yet. Each
 * BeginBatch needs exactly one EndBatch or DropBatch, or the count in `_batches` goes wrong and
 * writes stay in memory or leave too early.
 */
#include "engine/store/KeyTable.h"

#include <cstdlib>
#include <set>

#include "engine/store/StoreError.h"

namespace tabby {

// The table name becomes part of the SQL text, as a bound parameter can stand only for a value; it
// must therefore be a fixed name of the program.
KeyTable::KeyTable(SqliteDatabase& db, std::string_view table)
    : _db(db),
      _select("SELECT kind, value FROM " + std::string(table) + " WHERE key = ?1"),
      _upsert("INSERT INTO " + std::string(table) +
              " (key, kind, value) VALUES (?1, ?2, ?3)"
              " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
      _delete("DELETE FROM " + std::string(table) + " WHERE key = ?1"),
      _keys("SELECT key FROM " + std::string(table)) {}

KeyTable::~KeyTable() {
    if (_held.empty()) {
        return;
    }
    // The failure that held them was logged when it happened; at the end of
    // the program, where this mostly runs, the log may be gone already.
    try {
        WriteHeld();
    } catch (const StoreError&) {
    }
}

std::optional<KeyTable::Row> KeyTable::Find(std::string_view key) {
    // An empty entry counts as an answer too: a key removed but still in the file reads as absent.
    if (auto held = _held.find(key); held != _held.end()) {
        return held->second;
    }
    SqliteDatabase::Statement query(_db, _select);
    query.Bind(1, key);
    if (!query.Step()) {
        return std::nullopt;
    }
    return Row{query.Text(0), query.Column(1)};
}

std::vector<std::string> KeyTable::Keys() {
    std::set<std::string> keys;
    SqliteDatabase::Statement query(_db, _keys);
    while (query.Step()) {
        keys.insert(query.Text(0));
    }
    // Pending writes are laid over the file's keys: with a and b in the file, b held as removed
    // and c held as written, the result is a, c.
    for (const auto& [key, row] : _held) {
        if (row) {
            keys.insert(key);
        } else {
            keys.erase(key);
        }
    }
    return {keys.begin(), keys.end()};
}

void KeyTable::Put(std::string_view key, Row row) {
    Hold(key, std::move(row));
}

void KeyTable::Remove(std::string_view key) {
    Hold(key, std::nullopt);
}

void KeyTable::BeginBatch() {
    if (_batches++ == 0) {
        // The copy may already contain writes the file refused earlier; DropBatch brings those
        // back and forgets only what the batch added.
        _heldBefore = _held;
    }
}

void KeyTable::DropBatch() {
    // A batch inside another leaves its writes to the outer one.
    if (--_batches == 0) {
        _held = std::move(_heldBefore);
        _heldBefore.clear();
    }
}

void KeyTable::EndBatch() {
    // The count drops before the write, so the batch is over even if WriteHeld throws, and the
    // next write outside a batch tries again.
    if (--_batches == 0 && !_held.empty()) {
        WriteHeld();
    }
}

void KeyTable::Hold(std::string_view key, std::optional<Row> row) {
    auto held = _held.find(key);
    if (held == _held.end()) {
        _held.emplace(std::string(key), std::move(row));
    } else {
        held->second = std::move(row);
    }
    if (_batches == 0) {
        WriteHeld();
    }
}

void KeyTable::WriteHeld() {
    _db.WriteTogether([this] {
        for (const auto& [key, row] : _held) {
            if (row) {
                SqliteDatabase::Statement upsert(_db, _upsert);
                upsert.Bind(1, key).Bind(2, row->kind).BindValue(3, row->value).Run();
            } else {
                SqliteDatabase::Statement remove(_db, _delete);
                remove.Bind(1, key).Run();
            }
        }
    });
    // An exception from WriteTogether skips this line, which is what keeps refused writes held.
    _held.clear();
}

double KeyTable::Real(const Value& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    // Text that does not start with a number gives 0, and "1.5x" gives 1.5.
    return std::strtod(std::get<std::string>(value).c_str(), nullptr);
}

std::string KeyTable::Text(const Value& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return SqliteDatabase::RealText(*real);
    }
    return std::get<std::string>(value);
}

}  // namespace tabby
