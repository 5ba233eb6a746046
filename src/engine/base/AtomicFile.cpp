#include "engine/base/AtomicFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace tabby {

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path written = file.string() + ".new";
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    std::error_code error;
    if (out) {
        std::filesystem::rename(written, file, error);
    }
    if (!out || error) {
        std::filesystem::remove(written, error);
        return false;
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tabby
