/*
 * Keeps JSON records in numbered files, with the one being filled mirrored in memory by _records
 * and _current. Load picks that file up again, Add rewrites it whole for each record, and
 * CheckFull moves on to a new name once it is full. Between BeginUpload and EndUpload, Add leaves
 * the numbered files alone and fills _pending instead; EndUpload first settles the batch's file
 * and then merges _pending into the current one.
 */
#include "client/OrbitJournal.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/text/WholeNumber.h"
#include "engine/time/TimeUtil.h"

namespace tabby {

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& file, std::string_view text) {
    if (!AtomicFile::Write(file, text)) {
        Log::Error("[OrbitCenter] Could not write the journal file " + file.string() +
                   "; check that the data directory is writable and has room");
    }
}

void RemoveFile(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

std::shared_ptr<JArray> ReadRecords(const fs::path& file) {
    std::shared_ptr<JArray> read = JArray::OptParse(AtomicFile::Read(file).value_or(""), nullptr);
    auto records = std::make_shared<JArray>();
    if (read != nullptr) {
        for (const JTokenPtr& element : *read) {
            if (element->Type() == JType::Object) {
                records->Add(element);
            }
        }
    }
    return records;
}

}  // namespace

OrbitJournal::OrbitJournal(fs::path dir) : _dir(std::move(dir)) {}

void OrbitJournal::Load() {
    std::vector<File> files = List();
    _records = std::make_shared<JArray>();
    _current = NewName();
    if (!files.empty()) {
        std::shared_ptr<JArray> newest = ReadRecords(files.back().path);
        // A full newest file is left as it is, and the name from NewName, whose file appears only
        // with the first write, stays in place.
        if (newest->Count() < LOG_BATCH_LIMIT) {
            _records = newest;
            _current = files.back().path;
        }
    }
    if (fs::exists(PendingFile())) {
        _pending = ReadRecords(PendingFile());
        MergePending();
    }
}

void OrbitJournal::AddFile(std::string_view text) {
    WriteFile(NewName(), text);
}

void OrbitJournal::Add(std::shared_ptr<JObject> record) {
    if (_uploading) {
        _pending->Add(std::move(record));
        // The pending file is rewritten at each record, so a record added during an upload
        // outlives a killed program and is merged by the next Load.
        WriteFile(PendingFile(), _pending->ToString());
        return;
    }
    CheckFull();
    _records->Add(std::move(record));
    WriteFile(_current, _records->ToString());
}

std::optional<OrbitJournal::Batch> OrbitJournal::BeginUpload() {
    if (_uploading) {
        return std::nullopt;
    }
    std::vector<File> files = List();
    if (files.empty()) {
        return std::nullopt;
    }
    _uploading = true;
    // A file can hold more than one batch, since a merge may run past the limit: of 59 records, 50
    // go into the batch and 9 into rest. A file that reads as empty still gives a batch, and is
    // removed once that is delivered.
    Batch batch{files.front().path, std::make_shared<JArray>(), nullptr};
    std::shared_ptr<JArray> records = ReadRecords(batch.file);
    for (int i = 0; i < records->Count(); ++i) {
        if (i < LOG_BATCH_LIMIT) {
            batch.records->Add(records->At(i));
        } else {
            if (batch.rest == nullptr) {
                batch.rest = std::make_shared<JArray>();
            }
            batch.rest->Add(records->At(i));
        }
    }
    return batch;
}

void OrbitJournal::EndUpload(const Batch& batch, Delivery delivery) {
    if (delivery == Delivery::Delivered && batch.rest != nullptr) {
        WriteFile(batch.file, batch.rest->ToString());
        if (batch.file == _current) {
            // _records must follow the shortened file, or the next Add would write the delivered
            // records back.
            _records = batch.rest;
        }
    } else if (delivery == Delivery::Delivered) {
        RemoveFile(batch.file);
        if (batch.file == _current) {
            _records = std::make_shared<JArray>();
            _current = NewName();
        }
    }
    MergePending();
    _uploading = false;
}

// Every file of the folder named by a number, oldest first.
std::vector<OrbitJournal::File> OrbitJournal::List() const {
    std::vector<File> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(_dir, error)) {
        if (std::optional<int64_t> id = WholeNumber::Parse(entry.path().filename().string());
            id && entry.is_regular_file()) {
            files.push_back({*id, entry.path()});
        }
    }
    // Sorted by number, not by text, under which 1000 would come before 999.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.id < b.id; });
    return files;
}

fs::path OrbitJournal::NewName() const {
    int64_t n = TimeUtil::Timestamp();
    // A taken second moves on to the next free number: with 1000 and 1001 on disk, a file begun at
    // 1000 is named 1002.
    while (fs::exists(_dir / std::to_string(n))) {
        ++n;
    }
    return _dir / std::to_string(n);
}

fs::path OrbitJournal::PendingFile() const {
    return _dir / PENDING_NAME;
}

// A full file stays on disk until it is uploaded; only the files before the
// current one are examined, each once.
void OrbitJournal::CheckFull() {
    if (_records->Count() < LOG_BATCH_LIMIT) {
        return;
    }
    int64_t now = TimeUtil::Timestamp();
    for (const File& file : List()) {
        if (file.path == _current) {
            break;
        }
        // The age comes from the file's name; at exactly LOG_MAX_AGE, 1209600 seconds, a file is
        // still kept.
        if (now - file.id > LOG_MAX_AGE) {
            RemoveFile(file.path);
        }
    }
    _current = NewName();
    _records = std::make_shared<JArray>();
}

void OrbitJournal::MergePending() {
    if (_pending->Count() == 0) {
        return;
    }
    CheckFull();
    for (const JTokenPtr& record : *_pending) {
        _records->Add(record);
    }
    _pending = std::make_shared<JArray>();
    // Written before the pending file is removed: a program killed in between finds the records
    // twice at the next Load, but loses none.
    WriteFile(_current, _records->ToString());
    RemoveFile(PendingFile());
    CheckFull();
}

}  // namespace tabby
