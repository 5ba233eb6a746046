#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ChildRole.h"
#include "engine/store/SqliteDatabase.h"

namespace tabby::test {

// A program killed at each write of the stores, one run per write: a role of
// the test program (see ChildRole) sets up what it needs, calls ArmKill and
// then does what is tested. The Nth commit of any store after ArmKill ends
// that run before it reaches the file, as a kill would at that moment.
inline constexpr const char* KILL_DIR_VARIABLE = "TABBY_KILL_DIR";
inline constexpr const char* KILL_AT_VARIABLE = "TABBY_KILL_AT";
// How a run that was ended at its commit exits.
inline constexpr int KILLED = 86;

// In the role: the data directory of this run.
inline std::filesystem::path KillRunDir() {
    const char* dir = std::getenv(KILL_DIR_VARIABLE);
    return dir != nullptr ? dir : "";
}

// In the role: from here on, commits are counted, and the one the run was
// given ends the program.
inline void ArmKill() {
    const char* at = std::getenv(KILL_AT_VARIABLE);
    SqliteDatabase::BeforeEveryCommit([at = at != nullptr ? std::atoi(at) : 0, n = 0]() mutable {
        if (++n == at) {
            // The test program's own folder, which its normal end removes.
            if (const char* own = std::getenv("TABBY_DATA_DIR")) {
                std::error_code ignored;
                std::filesystem::remove_all(own, ignored);
            }
            _exit(KILLED);
        }
    });
}

// Runs the role in a new data directory under `root`, ended at commit `at`
// (0: never); the exit code, or -1 when it did not exit.
inline int RunKilled(const std::string& role, const std::filesystem::path& dir, int at) {
    std::filesystem::create_directories(dir);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> env = {std::string(CHILD_ROLE_VARIABLE) + "=" + role,
                                    std::string(KILL_DIR_VARIABLE) + "=" + dir.string(),
                                    std::string(KILL_AT_VARIABLE) + "=" + std::to_string(at)};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        env.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : env) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    char* argv[] = {self.data(), nullptr};
    pid_t child = fork();
    if (child == 0) {
        // Only exec between fork and exec: the other threads' locks are not ours.
        execve(self.c_str(), argv, envp.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a run left in the store, as the test reads it from a data directory.
using Snapshot = std::map<std::string, std::string>;

// Kills the role at its first commit, its second, ... until a run ends by
// itself, and holds every killed run to what was stored before the role's
// work (the run killed at its first commit) or after all of it (the run that
// ended): nothing in between. Returns how many kill points there were.
inline int ExpectAllOrNothingAtEveryKill(
    const std::string& role, const std::filesystem::path& root,
    const std::function<Snapshot(const std::filesystem::path&)>& read) {
    constexpr int MOST_COMMITS = 100;
    std::vector<Snapshot> killed;
    for (int at = 1; at <= MOST_COMMITS; ++at) {
        std::filesystem::path dir = root / (role + "-" + std::to_string(at));
        int code = RunKilled(role, dir, at);
        if (code == 0) {
            Snapshot before = killed.empty() ? Snapshot{} : killed.front();
            Snapshot after = read(dir);
            EXPECT_FALSE(killed.empty()) << role << " wrote nothing";
            EXPECT_NE(before, after) << role << " changed nothing";
            for (size_t i = 0; i < killed.size(); ++i) {
                EXPECT_TRUE(killed[i] == before || killed[i] == after)
                    << role << " killed at commit " << i + 1 << " kept neither the old state "
                    << ::testing::PrintToString(before) << " nor the new one "
                    << ::testing::PrintToString(after) << " but "
                    << ::testing::PrintToString(killed[i]);
            }
            return static_cast<int>(killed.size());
        }
        if (code != KILLED) {
            ADD_FAILURE() << role << " ended with " << code << " when killed at commit " << at;
            return 0;
        }
        killed.push_back(read(dir));
    }
    ADD_FAILURE() << role << " made more than " << MOST_COMMITS << " commits";
    return 0;
}

}  // namespace tabby::test
