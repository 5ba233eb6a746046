/*
 * Asks gsettings, run as a child process, whether the desktop allows animations. Reduced builds
 * the command, Run collects what it prints through a pipe under a time limit, and FromAnswer turns
 * the word into a preference. A failure at any step ends as an empty optional, so the caller must
 * be ready for no answer.
 */
#include "platform/DesktopMotion.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

extern char** environ;

namespace tabby {

namespace {

// The game waits this long for the answer before it starts without it.
constexpr std::chrono::milliseconds ANSWER_TIME{1500};
// gsettings prints one word.
constexpr size_t MAX_ANSWER = 64;

// The program's standard output, read until it ends, the time runs out or
// there is more than an answer; nothing when it could not be started.
std::optional<std::string> Run(char* const argv[]) {
    int pipeEnds[2];
    // Close-on-exec keeps both raw pipe ends out of the child; the copy made by adddup2 stays open
    // as its standard output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this writing end, read would never report the end of the output.
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string answer;
    bool ended = false;
    auto deadline = std::chrono::steady_clock::now() + ANSWER_TIME;
    while (answer.size() <= MAX_ANSWER) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{.fd = pipeEnds[0], .events = POLLIN, .revents = 0};
        // The deadline covers the whole answer, not each read. Once it has passed poll is skipped,
        // because a negative timeout would make it wait for ever.
        int ready = left.count() > 0 ? poll(&wait, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        char buffer[MAX_ANSWER];
        ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ended = got == 0;
            break;
        }
        answer.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    // Stopped early by time, length or an error: the child may still be running and would hold up
    // waitpid.
    if (!ended) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    // The child is reaped on every path, so that no zombie stays behind.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Output counts only when it came to its end and the program exited with 0.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace

std::optional<bool> DesktopMotion::FromAnswer(std::string_view answer) {
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) {
        answer.remove_suffix(1);
    }
    // The sense turns round here: animations "false" means reduced motion true.
    if (answer == "false") {
        return true;
    }
    if (answer == "true") {
        return false;
    }
    return std::nullopt;
}

std::optional<bool> DesktopMotion::Reduced() {
    std::string program = "gsettings";
    std::string get = "get";
    std::string schema = "org.gnome.desktop.interface";
    std::string key = "enable-animations";
    char* argv[] = {program.data(), get.data(), schema.data(), key.data(), nullptr};
    std::optional<std::string> answer = Run(argv);
    return answer ? FromAnswer(*answer) : std::nullopt;
}

}  // namespace tabby
