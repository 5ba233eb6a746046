/*
 * Checks that the address starts with a web scheme, spawns the helper program with it, and leaves
 * waiting for that process to a detached thread, so the caller gets its answer once the spawn has
 * succeeded or failed.
 */
#include "platform/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"
#include "engine/net/Http.h"

extern char** environ;

namespace tabby {

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t length = std::strlen(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

bool IsWebAddress(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

}  // namespace

bool SystemBrowser::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("Not opening \"" + Http::LoggedAddress(url) +
                   "\" in the browser: only http and https addresses open");
        return false;
    }
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The spawn call returns its error number instead of setting errno, so strerror takes that
    // result.
    int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        Log::Error("Could not start xdg-open to open " + Http::LoggedAddress(url) + ": " +
                   std::strerror(failed) + "; install xdg-utils to open addresses in the browser");
        return false;
    }
    // xdg-open may wait for the browser; reaping it elsewhere keeps the frame going.
    std::thread([pid] {
        // The pid is captured by value because the thread outlives this call. A wait interrupted
        // by a signal is retried; otherwise the child would stay a zombie.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace tabby
