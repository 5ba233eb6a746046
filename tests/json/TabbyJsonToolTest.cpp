/*
 * The tabby-json program is run as a child process, and its exit status, standard output and
 * standard error are checked. Each test writes its input files into the directory named by
 * TABBY_DATA_DIR, which must be set. Run sends both outputs to files in the same directory and
 * returns their contents in a Result.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

class TabbyJsonToolTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::filesystem::path path = std::filesystem::path(std::getenv("TABBY_DATA_DIR")) / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the tool starts.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Runs the tool with the arguments (our own temporary paths, no quoting needed).
    Result Run(const std::string& arguments) {
        std::filesystem::path dir = std::getenv("TABBY_DATA_DIR");
        std::string command = std::string(TABBY_BINARY_DIR) + "/tabby-json " + arguments + " >" +
                              (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
        int status = std::system(command.c_str());
        // The status from system is a wait status, from which the exit code has to be extracted.
        // The outputs are copied into strings because the next Run overwrites both files.
        return {WEXITSTATUS(status), Read(dir / "out.txt"), Read(dir / "err.txt")};
    }
};

TEST_F(TabbyJsonToolTest, PrintsCompactAndPrettyText) {
    auto file = Write("a.json", "// tuning\n{ 'a': 1.50, \"b\": [true, \"\\u00e9\"] }");
    Result compact = Run("print " + file.string());
    EXPECT_EQ(compact.status, 0);
    EXPECT_EQ(compact.out, "{\"a\":1.5,\"b\":[true,\"\\u00E9\"]}\n");
    Result pretty = Run("format " + file.string());
    EXPECT_EQ(pretty.status, 0);
    EXPECT_EQ(pretty.out,
              "{\n\t\t\t\t\"a\": 1.5,\n\t\t\t\t\"b\": [\n\t\t\t\t\t\t\t\ttrue,\n"
              "\t\t\t\t\t\t\t\t\"\\u00E9\"\n\t\t\t\t]\n}\n");
    Result empty = Run("print " + Write("empty.json", " /* nothing */ ").string());
    EXPECT_EQ(empty.status, 0);
    // Input without a value prints nothing, not even the line break that follows a value.
    EXPECT_EQ(empty.out, "");
}

TEST_F(TabbyJsonToolTest, FailuresGoToStandardErrorWithTheExactMessage) {
    Result bad = Run("print " + Write("bad.json", "[1,]").string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "Invalid token '93' in input string\n");

    auto good = Write("good.json", "[1]");
    auto broken = Write("broken.json", "{\"a\":");
    Result check = Run("check " + good.string() + " " + broken.string());
    EXPECT_EQ(check.status, 1);
    // The results are split by outcome: good files are listed on standard output, bad ones on
    // standard error, and one bad file is enough for status 1.
    EXPECT_EQ(check.out, good.string() + ": ok\n");
    EXPECT_EQ(check.err, broken.string() + ": Input doesn't evaluate to proper JSON text\n");

    Result missing = Run(
        "print " + (std::filesystem::path(std::getenv("TABBY_DATA_DIR")) / "none.json").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Could not open"), std::string::npos);
    // An unknown command has its own status, 2, apart from the 1 for input that can't be read.
    EXPECT_EQ(Run("frobnicate x").status, 2);
}

}  // namespace
