/*
 * Opens a zip archive from bytes in memory with libzip and serves its entries by name or by
 * folder. Open hands out a source only when the archive has opened, so Read and List use the
 * handle without testing it. Read refuses an entry that is too large or damaged and leaves the
 * reason in the fault text, which the caller fetches afterwards.
 */
#include "localization/ZipAssetSource.h"

#include <zip.h>

#include <algorithm>

namespace tabby {

std::unique_ptr<ZipAssetSource> ZipAssetSource::Open(std::string bytes, std::string& error) {
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<ZipAssetSource> source(new ZipAssetSource());
    // The archive reads the buffer in place: it must live in its final home first.
    source->_bytes = std::move(bytes);
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the data: _bytes keeps owning it and must stay unchanged
    // while the archive is open.
    zip_source_t* buffer =
        zip_source_buffer_create(source->_bytes.data(), source->_bytes.size(), 0, &zipError);
    if (buffer != nullptr) {
        source->_archive = zip_open_from_source(buffer, ZIP_RDONLY, &zipError);
        // Once opened, the archive owns the buffer source; after a failure it is still ours to
        // free.
        if (source->_archive == nullptr) {
            zip_source_free(buffer);
        }
    }
    if (source->_archive == nullptr) {
        // The message is copied before zip_error_fini, which may free its text.
        error = std::string("not a zip archive: ") + zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return nullptr;
    }
    zip_error_fini(&zipError);
    return source;
}

ZipAssetSource::~ZipAssetSource() {
    // The handle is null when Open failed. This body runs before _bytes is destroyed, so the
    // archive closes while its buffer still exists.
    if (_archive != nullptr) {
        zip_discard(_archive);
    }
}

std::optional<std::string> ZipAssetSource::Read(const std::string& file) const {
    zip_int64_t index = zip_name_locate(_archive, file.c_str(), 0);
    zip_stat_t stat;
    // An entry that is missing, or has no known size, gives no bytes and leaves _fault as it was.
    if (index < 0 || zip_stat_index(_archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        return std::nullopt;
    }
    // What an entry claims is only a claim: a few bytes can claim gigabytes, or
    // inflate to them. The bytes are read in chunks, never beyond the bound.
    if (stat.size > MAX_ENTRY_BYTES) {
        _fault = "its entry " + file + " claims " + std::to_string(stat.size) +
                 " bytes, more than the " + std::to_string(MAX_ENTRY_BYTES) + " allowed";
        return std::nullopt;
    }
    zip_file_t* entry = zip_fopen_index(_archive, static_cast<zip_uint64_t>(index), 0);
    if (entry == nullptr) {
        _fault = "its entry " + file + " cannot be opened: " + zip_strerror(_archive);
        return std::nullopt;
    }
    std::string bytes;
    char chunk[64 * 1024];
    zip_int64_t read = 0;
    // A chunk that would pass the bound ends the loop with `read` still positive, which marks the
    // entry as too large below. With full chunks of 65,536 bytes, 1,024 of them fill the 64 MiB
    // exactly and one more is refused.
    while ((read = zip_fread(entry, chunk, sizeof chunk)) > 0 &&
           bytes.size() + static_cast<size_t>(read) <= MAX_ENTRY_BYTES) {
        bytes.append(chunk, static_cast<size_t>(read));
    }
    // Taken before zip_fclose, since the text belongs to the open entry.
    std::string entryError = read < 0 ? zip_file_strerror(entry) : "";
    zip_fclose(entry);
    if (read > 0) {
        _fault = "its entry " + file + " holds more than the " + std::to_string(MAX_ENTRY_BYTES) +
                 " bytes allowed";
        return std::nullopt;
    }
    // An entry that claims 100 bytes but ends cleanly after 90 counts as damaged too.
    if (read < 0 || bytes.size() != stat.size) {
        _fault = "its entry " + file + " is damaged" +
                 (entryError.empty() ? std::string() : ": " + entryError);
        return std::nullopt;
    }
    return bytes;
}

// Only direct children count: for "Audio", "Audio/a.ogg" gives "a.ogg", while "Audio/" itself and
// "Audio/x/b.ogg" are passed over. Sorting makes the result independent of the archive's order.
std::vector<std::string> ZipAssetSource::List(const std::string& folder) const {
    std::string prefix = folder + "/";
    std::vector<std::string> names;
    zip_int64_t count = zip_get_num_entries(_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(_archive, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) {
            continue;
        }
        std::string_view entry(name);
        if (entry.starts_with(prefix) && entry.size() > prefix.size() &&
            entry.find('/', prefix.size()) == std::string_view::npos) {
            names.emplace_back(entry.substr(prefix.size()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tabby
