/*
 * Fills the Update directory with five overrides that cannot be used, each in its own way, and
 * starts the whole program on it twice. The first start has to log each one, move it aside and
 * still end well; the second has to find nothing left to report. The log file and the directory's
 * contents are the evidence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/base/Paths.h"
#include "localization/OverrideFile.h"

namespace tabby::test {
namespace {

namespace fs = std::filesystem;

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Each of these once stopped the game at start, at every start.
TEST(DamagedOverridesTest, OverridesThatCannotBeUsedAreKeptAsideAndTheGameStarts) {
    const fs::path update = Paths::DataDir() / "Update";
    // Maps an override's file name to the name and content of the single entry written into it.
    const std::map<std::string, std::pair<std::string, std::string>> overrides = {
        {"config", {"config.json", "[]"}},
        {"en_!_KeloText", {"KeloText.json", ""}},
        {"en_!_ScriptText", {"ScriptText.json", "  // nothing but a comment\n"}},
        {"ClientConfig", {"ClientConfig.txt", "not Base64 %%%"}},
        {"en_!_UIPrefabText", {"Other.json", "{}"}},
    };
    for (const auto& [name, entry] : overrides) {
        WriteOverrideFile(update / name, {{entry.first, entry.second}});
    }
    const std::string dataDir = Paths::DataDir().string();
    ProgramResult run = RunProgram({"--headless", "--frames", "120", "--data-dir", dataDir});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string log = ReadFile(Paths::DataDir() / "tabby-rows.log");
    EXPECT_EQ(Count(log, "[ResManager] Override file "), 5) << log;
    for (const auto& [name, entry] : overrides) {
        EXPECT_EQ(Count(log, (update / name).string() + " is unusable: "), 1) << name;
        EXPECT_FALSE(fs::exists(update / name)) << name;
    }
    std::vector<std::string> kept;
    for (const auto& file : fs::directory_iterator(update)) {
        kept.push_back(file.path().filename().string());
        // Together with the count below, this shows that the files were renamed and not deleted.
        EXPECT_NE(kept.back().find(".broken-"), std::string::npos) << kept.back();
    }
    EXPECT_EQ(kept.size(), overrides.size());

    // The next start finds nothing to set aside.
    ProgramResult again = RunProgram({"--headless", "--frames", "60", "--data-dir", dataDir});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    // The log carries on across starts: the five lines are those of the first run, and the second
    // added none.
    EXPECT_EQ(Count(ReadFile(Paths::DataDir() / "tabby-rows.log"), "[ResManager] Override file "),
              5);
}

}  // namespace
}  // namespace tabby::test
