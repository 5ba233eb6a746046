/*
 * Checks the command-line parser from both sides: what it refuses, with which words, and what its
 * usage text promises. The helpers turn a refusal into a string and the usage text into a list of
 * arguments, so the tests can compare plain text and follow the usage as it grows. The last test
 * ties three copies of the usage together: the parser's own, the one in the README and the one the
 * built program prints.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"

namespace tabby::test {
namespace {

// The message Parse refuses `args` with; empty when it takes them.
std::string Refusal(const std::vector<std::string>& args) {
    // An accepted command line gives an empty text, so comparing with a message also fails a case
    // that is wrongly accepted.
    try {
        Options::Parse(args);
        return {};
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
}

// The options the usage lists, each with a value when the usage names one.
std::vector<std::vector<std::string>> ListedOptions() {
    std::vector<std::vector<std::string>> listed;
    std::istringstream lines(Options::Usage());
    for (std::string line; std::getline(lines, line);) {
        // rfind at position 0 is a starts-with test: the heading and any line without two spaces
        // and two dashes in front are passed over.
        if (line.rfind("  --", 0) != 0) {
            continue;
        }
        std::istringstream words(line);
        std::string name;
        std::string next;
        words >> name >> next;
        // A second word made of capitals alone is read as the name of a value. The help of an
        // option without a value must therefore not open with such a word, not even a lone "A".
        bool takesValue = !next.empty() &&
                          next.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
        listed.push_back(takesValue ? std::vector<std::string>{name, "1"}
                                    : std::vector<std::string>{name});
    }
    return listed;
}

TEST(OptionsTest, EveryOptionTheUsageListsIsTakenWithItsValue) {
    std::vector<std::vector<std::string>> listed = ListedOptions();
    // Keeps the loop from passing on an empty list, and has to change with each option added to
    // the usage.
    ASSERT_EQ(listed.size(), 15u);
    for (const std::vector<std::string>& option : listed) {
        SCOPED_TRACE(option[0]);
        // Some need another option beside them; none is unknown or short of its value.
        std::string refusal = Refusal(option);
        EXPECT_EQ(refusal.find("unknown option"), std::string::npos) << refusal;
        EXPECT_EQ(refusal.find("needs a value"), std::string::npos) << refusal;
    }
}

TEST(OptionsTest, ValuesAndUnknownOptionsAreRefusedByName) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // An empty argument still counts as a value: `--rounds ""` is refused for its number, while
    // `--seed` at the end of the line is refused for having none.
    const Case cases[] = {
        {{"--nope"}, "unknown option --nope"},
        {{"--headless", "-x"}, "unknown option -x"},
        {{"--seed"}, "--seed needs a value"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number, not 'ten'"},
        {{"--seed", "-1"}, "--seed needs a whole number, not '-1'"},
        {{"--bot", "--rounds", ""}, "--rounds needs a whole number, not ''"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Refusal(c.args), c.message);
    }
}

TEST(OptionsTest, AnOptionTakesTheNextWordAsItsValueEvenWhenItLooksLikeAnOption) {
    Options options = Options::Parse({"--screenshot", "--headless", "--seed", "42", "-h"});
    EXPECT_EQ(options.screenshot, "--headless");
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_TRUE(options.help) << "-h is --help";
}

TEST(OptionsTest, TheUsageLinesUpTheHelpUnderItself) {
    std::istringstream lines(Options::Usage());
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "usage: tabbyrows [options]");
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        // Fatal on purpose: the checks below index characters 19 and 20, so a shorter line, a
        // blank one included, must stop the test first.
        ASSERT_GT(line.size(), 20u);
        EXPECT_EQ(line[19], ' ') << "the first column ends before the help";
        EXPECT_NE(line[20], ' ') << "the help starts in one column";
    }
}

TEST(OptionsTest, TheReadmeShowsTheUsageThatHelpPrints) {
    std::istringstream readme(ReadFile(std::filesystem::path(TABBY_TEST_DIR) / "../../README.md"));
    std::string shown;
    bool inBlock = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "    usage: tabbyrows [options]") {
            // The block runs from the usage heading to the first line not indented by four spaces,
            // so a blank line ends it too. That also keeps substr(4) below within the line.
            inBlock = true;
        } else if (inBlock && line.rfind("    ", 0) != 0) {
            break;
        }
        if (inBlock) {
            // getline drops the line end, so it is put back; the comparison then needs the usage
            // to end with one as well.
            shown += line.substr(4) + "\n";
        }
    }
    EXPECT_EQ(shown, Options::Usage());

    ProgramResult help = RunProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.out, Options::Usage());
}

}  // namespace
}  // namespace tabby::test
