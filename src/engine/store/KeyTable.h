#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SqliteDatabase.h"

namespace tabby {

// The table of a key-value store: each row a key, the kind of its value and
// the value. A write goes to the file at once, unless a batch is open: the
// writes of a batch go to the file together when it ends, in one transaction,
// so that a program killed at any moment keeps all of them or none. A write
// the file refuses (a full disk) is held in memory, read back from there, and
// tried again with the next write, together with it: nothing stored is lost
// while the program runs, and the file only moves from one whole batch to the
// next.
class KeyTable {
public:
    using Value = SqliteDatabase::Value;
    struct Row {
        std::string kind;
        Value value;
    };

    // `table` is one of the store's own tables, with the columns key, kind
    // and value.
    KeyTable(SqliteDatabase& db, std::string_view table);
    // Held writes get one more try.
    ~KeyTable();
    KeyTable(const KeyTable&) = delete;
    KeyTable& operator=(const KeyTable&) = delete;

    std::optional<Row> Find(std::string_view key);
    // Every key, in byte order.
    std::vector<std::string> Keys();
    // Throw StoreError when the file refused this write and those held before
    // it; all of them stay held.
    void Put(std::string_view key, Row row);
    void Remove(std::string_view key);

    // Batches nest: the end of the outermost one writes. EndBatch throws
    // like Put.
    void BeginBatch();
    void EndBatch();
    // Ends a batch without its writes: reads and the file keep what they had
    // before it. A batch inside another leaves them to the outer one.
    void DropBatch();
    // Whether writes wait in memory: in a batch, or refused by the file.
    bool HoldsWrites() const { return !_held.empty(); }

    // A stored value read as a real number or text, whatever it was stored
    // as (a damaged file may hold anything).
    static double Real(const Value& value);
    static std::string Text(const Value& value);

private:
    void Hold(std::string_view key, std::optional<Row> row);
    void WriteHeld();

    SqliteDatabase& _db;
    const std::string _select;
    const std::string _upsert;
    const std::string _delete;
    const std::string _keys;
    // The writes not in the file yet, by key; none for a removed key.
    std::map<std::string, std::optional<Row>, std::less<>> _held;
    // What was held when the outermost batch began.
    std::map<std::string, std::optional<Row>, std::less<>> _heldBefore;
    int _batches = 0;
};

}  // namespace tabby
