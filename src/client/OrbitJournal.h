#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "json/JArray.h"
#include "json/JObject.h"

namespace tabby {

// The Orbit service's journal of session and login records on disk: files in one
// folder, each named by the Unix second it was begun in and holding up to
// LOG_BATCH_LIMIT records, uploaded oldest first. While an upload is under way
// new records wait in the file "pending" and join the journal when it ends.
// Every file is replaced whole through AtomicFile. Files that are no JSON array
// read as empty, and elements that are no objects are no records. Main thread only.
class OrbitJournal {
public:
    static constexpr int LOG_BATCH_LIMIT = 50;
    // Journal files older than this are dropped once a newer one fills up, so
    // that a device that never reaches the service keeps two weeks of records.
    static constexpr int64_t LOG_MAX_AGE = 14 * 24 * 60 * 60;
    static constexpr const char* PENDING_NAME = "pending";

    // What an upload takes from the oldest file: its first LOG_BATCH_LIMIT
    // records, and the rest (none when the batch is the whole file).
    struct Batch {
        std::filesystem::path file;
        std::shared_ptr<JArray> records;
        std::shared_ptr<JArray> rest;
    };
    // Whether the service took a batch: a delivered batch leaves its file, a
    // kept one stays there for a later try.
    enum class Delivery { Delivered, Kept };

    // A journal in the folder `dir`, which the caller makes; nothing is read
    // before Load.
    explicit OrbitJournal(std::filesystem::path dir);

    // Reads the folder: the newest file goes on while it has room, and the
    // records of an upload that never ended (the program was killed) join it.
    void Load();
    // Keeps `text`, records as an earlier version stored them, as a file of its
    // own. Called before Load, which then sees it.
    void AddFile(std::string_view text);
    // Appends to the current file, or to the pending records while an upload is
    // under way. A full current file starts a new one, after dropping the files
    // before it that are older than LOG_MAX_AGE.
    void Add(std::shared_ptr<JObject> record);

    // Starts an upload of the oldest file; none while one is under way or when
    // the journal is empty. Every batch begun is ended with EndUpload.
    std::optional<Batch> BeginUpload();
    // Ends the upload: the batch leaves its file when it was delivered, and the
    // records that came meanwhile join the journal.
    void EndUpload(const Batch& batch, Delivery delivery);
    bool Uploading() const { return _uploading; }

private:
    struct File {
        int64_t id;
        std::filesystem::path path;
    };

    std::vector<File> List() const;
    std::filesystem::path NewName() const;
    std::filesystem::path PendingFile() const;
    void CheckFull();
    void MergePending();

    std::filesystem::path _dir;
    std::filesystem::path _current;
    std::shared_ptr<JArray> _records = std::make_shared<JArray>();
    std::shared_ptr<JArray> _pending = std::make_shared<JArray>();
    bool _uploading = false;
};

}  // namespace tabby
