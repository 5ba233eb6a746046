/*
 * Covers the language option at two levels: the parser alone, with its exact error text, and the
 * built program, with its exit code and error output. The second level shows that a parser error
 * stops a run and that a valid code reaches the game.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/Options.h"
#include "app/Program.h"

namespace tabby::test {
namespace {

TEST(LanguageOptionTest, ALanguageIsNamedByItsCodeInAnyCase) {
    EXPECT_EQ(Options::Parse({"--lang", "ru"}).language, LanguageEnum::ru);
    EXPECT_EQ(Options::Parse({"--lang", "ZHT"}).language, LanguageEnum::zht);
    // Without the option the language stays empty, which differs from an empty name: that one is
    // refused below.
    EXPECT_EQ(Options::Parse({}).language, std::nullopt);
    for (const char* unknown : {"xx", "ja", "unkonwn", ""}) {
        try {
            Options::Parse({"--lang", unknown});
            ADD_FAILURE() << "'" << unknown << "' was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      "--lang needs one of zh, zht, en, fr, vi, jp, kr, de, ru, pt, es, it, nl, "
                      "th, not '" +
                          std::string(unknown) + "'");
        }
    }
}

TEST(LanguageOptionTest, TheProgramRefusesAnUnknownLanguageAndPlaysAKnownOne) {
    ProgramResult refused = RunProgram({"--headless", "--frames", "1", "--lang", "klingon"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("--lang needs one of zh, zht, en"), std::string::npos)
        << refused.err;

    // This run gets a folder of its own, so its saves stay apart from those of other runs.
    ProgramResult played = RunProgram({"--headless", "--frames", "2", "--lang", "th", "--data-dir",
                                       (Paths::DataDir() / "thai").string()});
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_NE(played.err.find("设置语言:th"), std::string::npos) << played.err;
}

}  // namespace
}  // namespace tabby::test
