#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace tabby::test {

// Makes a file unwritable for the test's process while it lives: read-only
// permissions, and the immutable flag where the process is root (root writes
// through permissions). Holds() is false where the file system allows neither;
// such a test skips. The protection is lifted at the end so the test's
// directory can be removed.
class WriteProtection {
public:
    explicit WriteProtection(std::filesystem::path file) : _file(std::move(file)) {
        chmod(_file.c_str(), 0444);
        if (!Holds()) {
            SetImmutable(true);
        }
    }
    ~WriteProtection() {
        SetImmutable(false);
        chmod(_file.c_str(), 0644);
    }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

    bool Holds() const {
        int fd = open(_file.c_str(), O_WRONLY);
        if (fd >= 0) {
            close(fd);
        }
        return fd < 0;
    }

private:
    void SetImmutable(bool on) const {
        int fd = open(_file.c_str(), O_RDONLY);
        if (fd < 0) {
            return;
        }
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        close(fd);
    }

    std::filesystem::path _file;
};

}  // namespace tabby::test
