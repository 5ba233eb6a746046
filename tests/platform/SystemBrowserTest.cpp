/*
 * Checks how an address reaches the system's browser by placing a shell script called xdg-open
 * first on PATH and reading back the arguments it wrote down. PATH belongs to the whole process,
 * so the constructor saves it and the destructor restores it, also for the tests that replace it
 * themselves. The script runs as a separate process, which is why Recorded has to wait for its
 * file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/base/LogWatch.h"
#include "engine/base/Paths.h"
#include "platform/PlatformFixture.h"
#include "platform/SystemBrowser.h"

namespace tabby {
namespace {

// PATH leads to a fake xdg-open that writes each argument it was given on a line.
class SystemBrowserTest : public PlatformFixture {
protected:
    SystemBrowserTest() {
        std::filesystem::create_directories(bin);
        std::ofstream script(bin / "xdg-open");
        // The script writes to a ".part" file and then renames it, so the record appears only when
        // complete and Recorded cannot read half of it.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << record
               << ".part\nmv " << record << ".part " << record << "\n";
        script.close();
        // Without the execute permission the search along PATH would not start the script.
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath = path != nullptr ? path : "";
        setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    }
    ~SystemBrowserTest() override { setenv("PATH", oldPath.c_str(), 1); }

    // The arguments the fake was started with, once it has written them.
    std::vector<std::string> Recorded() {
        // Waits at most 500 times 10 ms, about five seconds. If no record appears, the result is
        // an empty list.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(record);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path bin = Paths::DataDir() / "bin";
    std::filesystem::path record = Paths::DataDir() / "xdg-open-args";
    std::string oldPath;
};

TEST_F(SystemBrowserTest, AWebViewOpensTheAddressAsOneArgumentWithoutAShell) {
    // A shell would act on the spaces, the semicolon and $(id). Passed as one argument, the
    // address comes back as a single line.
    const std::string url = "https://example.test/help?a=1&b=2;touch hacked $(id) 'x'";
    side.Call("openWebView", {url});
    EXPECT_EQ(Recorded(), std::vector<std::string>{url});
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "hacked"));
}

TEST_F(SystemBrowserTest, OnlyWebAddressesAreOpened) {
    for (const char* url : {"--help", "file:///etc/passwd", "javascript:alert(1)", ""}) {
        EXPECT_FALSE(SystemBrowser::Open(url)) << url;
    }
    // The scheme is recognised in capitals too, and the address is handed on unchanged.
    EXPECT_TRUE(SystemBrowser::Open("HTTP://example.test"));
    EXPECT_EQ(Recorded(), std::vector<std::string>{"HTTP://example.test"});
}

TEST_F(SystemBrowserTest, AMissingXdgOpenIsReportedNotFatal) {
    setenv("PATH", (Paths::DataDir() / "empty").c_str(), 1);
    EXPECT_FALSE(SystemBrowser::Open("https://example.test"));
}

TEST_F(SystemBrowserTest, TheLogNamesAnAddressWithoutItsQuery) {
    setenv("PATH", (Paths::DataDir() / "empty").c_str(), 1);
    LogWatch log;
    // The account page carries the session, the open id and the user's name.
    EXPECT_FALSE(SystemBrowser::Open(
        "https://account.example.test/user/my.html?data=%7B%22token%22%3A%22s3cret%22%7D"));
    EXPECT_FALSE(SystemBrowser::Open("ftp://example.test/file?token=s3cret"));
    // The first address fails because no xdg-open is found, the second because of its scheme. Both
    // messages must stop before the question mark.
    EXPECT_EQ(log.Count("https://account.example.test/user/my.html"), 1) << log.Text();
    EXPECT_EQ(log.Count("ftp://example.test/file"), 1) << log.Text();
    EXPECT_EQ(log.Count("s3cret"), 0) << log.Text();
}

}  // namespace
}  // namespace tabby
