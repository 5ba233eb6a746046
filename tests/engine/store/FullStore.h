#pragma once

#include <string>

#include "engine/store/SaveStore.h"
#include "engine/store/StoreError.h"

namespace tabby::test {

// Leaves `store` no room to write `key` again at its usual size: its value
// gives way to a small one, and fillers take up the free pages up to a limit
// on the file's size (SQLite's max_page_count, which holds for this
// connection only). A disk that filled up while the game ran looks the same.
inline void LeaveNoRoomFor(SaveStore& store, const std::string& key) {
    store.StoreRecord(key, "{}");
    // A limit below the file's size holds the file at the size it has.
    store.Database().Execute("PRAGMA max_page_count = 1");
    try {
        for (int i = 0;; ++i) {
            store.Store("filler-" + std::to_string(i), std::string(3000, 'f'));
        }
    } catch (const StoreError&) {
    }
}

}  // namespace tabby::test
