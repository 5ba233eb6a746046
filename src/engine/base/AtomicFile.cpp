#include "engine/base/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tabby {

namespace {

// Writes all of `bytes` at the file's position; false when not all went.
bool WriteAll(int fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// Writes `bytes` to a new file, private to the user, and flushes it to the
// device: a rename after a write that only reached the cache can leave an
// empty file under the old name after a power cut. Small files make the flush
// cheap.
bool WriteFlushed(const std::filesystem::path& file, std::string_view bytes) {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    ok = fsync(fd) == 0 && ok;
    return close(fd) == 0 && ok;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path written = file.string() + ".new";
    std::error_code error;
    bool ok = WriteFlushed(written, bytes);
    if (ok) {
        std::filesystem::rename(written, file, error);
    }
    if (!ok || error) {
        std::filesystem::remove(written, error);
        return false;
    }
    return true;
}

bool AtomicFile::Create(const std::filesystem::path& file, std::string_view bytes) {
    // A name of this process's own: two runs may fetch the same file at once.
    const std::filesystem::path written = file.string() + ".part" + std::to_string(getpid());
    // A link, unlike a rename, never replaces a file that is there.
    bool ok = WriteFlushed(written, bytes) && link(written.c_str(), file.c_str()) == 0;
    std::error_code ignored;
    std::filesystem::remove(written, ignored);
    return ok;
}

bool AtomicFile::Append(const std::filesystem::path& file, std::string_view line, size_t limit) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > 0 && size + line.size() > limit) {
        std::filesystem::rename(file, file.string() + ".1", error);
    }
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, line);
    return close(fd) == 0 && ok;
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
