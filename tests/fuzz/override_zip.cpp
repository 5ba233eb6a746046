// Override zips: opened, or refused with an error, and every file they hold
// read as the resources read them (also through the folder listing).
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "localization/ZipAssetSource.h"

namespace {

// The entry names as libzip itself sees them.
std::vector<std::string> Entries(const std::string& bytes) {
    std::vector<std::string> names;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr) {
        zip_source_free(source);
    } else {
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0)) {
                names.emplace_back(name);
            }
        }
        zip_discard(archive);
    }
    zip_error_fini(&error);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto zip = tabby::ZipAssetSource::Open(bytes, error);
    if (zip == nullptr) {
        return 0;
    }
    for (const std::string& name : Entries(bytes)) {
        zip->Read(name);
        size_t slash = name.rfind('/');
        zip->List(slash == std::string::npos ? std::string() : name.substr(0, slash));
    }
    return 0;
}
