#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace tabby {

// Runs a shell command line and returns its exit status and combined output.
inline std::pair<int, std::string> RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return {-1, output};
    }
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The texts of the QR codes that zbarimg finds in a picture, one per line; the
// output names the failure when it finds none.
inline std::pair<int, std::string> ScanQRCodes(const std::string& picture) {
    return RunCommand("zbarimg --quiet --raw --nodbus -Sdisable -Sqrcode.enable '" + picture + "'");
}

}  // namespace tabby
