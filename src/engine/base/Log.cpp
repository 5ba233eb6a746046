/*
 * Builds one UTC-stamped line per message and sends it to stderr, unless quieted, and to the log
 * file. Info, Error and both Exception forms end in the same Write helper and differ only in the
 * level and in how the text is put together. The quiet flag is shared by the whole process and
 * does not affect the file.
 */
#include "engine/base/Log.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <string>

#include "engine/base/AtomicFile.h"
#include "engine/base/Paths.h"

namespace tabby {

namespace {

bool g_quiet = false;

// The system's clock, not TimeUtil's: the log lies below the time room, and a
// line tells when it was really written, also while a test stops the game's clock.
std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void Write(std::string_view level, std::string_view message) {
    std::string line = Timestamp() + " [" + std::string(level) + "] " + std::string(message) + "\n";
    if (!g_quiet) {
        std::cerr << line << std::flush;
    }
    // The result is ignored, so a line that cannot be written does not disturb the caller. The
    // path is asked for each time, so a changed data directory applies from the next line.
    AtomicFile::Append(Log::FilePath(), line, Log::FILE_LIMIT);
}

}  // namespace

void Log::Info(std::string_view message) {
    Write("info", message);
}

void Log::Error(std::string_view message) {
    Write("error", message);
}

void Log::Exception(const std::exception& error, std::string_view context) {
    std::string message =
        context.empty() ? std::string(error.what()) : std::string(context) + ": " + error.what();
    Write("exception", message);
}

void Log::Exception(std::exception_ptr error, std::string_view context) {
    try {
        // Rethrowing is how the object behind the pointer is reached; the pointer must not be
        // null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Exception(e, context);
    } catch (...) {
        Write("exception", std::string(context) + ": (not a standard exception)");
    }
}

std::filesystem::path Log::FilePath() {
    return Paths::DataDir() / "tabby-rows.log";
}

void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

}  // namespace tabby
