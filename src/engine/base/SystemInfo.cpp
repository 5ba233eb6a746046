/*
 * Builds the identifier by hashing the first machine id found, or from random digits when there is
 * none, and keeps it for the life of the process.
 */
#include "engine/base/SystemInfo.h"

#include <fstream>
#include <random>
#include <sstream>

#include "engine/base/Crypto.h"

namespace tabby {

namespace {

std::string MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        std::string id;
        // Reading one word drops the trailing newline; a missing file fails here and the next path
        // is tried.
        if (file >> id && !id.empty()) {
            return id;
        }
    }
    return {};
}

std::string RandomHex() {
    std::random_device device;
    std::ostringstream hex;
    hex << std::hex;
    for (int i = 0; i < 32; ++i) {
        // The mask leaves 0 to 15, which prints as one digit.
        hex << (device() & 0xF);
    }
    return hex.str();
}

}  // namespace

std::string SystemInfo::DeviceUniqueIdentifier() {
    static const std::string identifier = [] {
        std::string machine = MachineId();
        // Hashed, so that the machine's own id never leaves it.
        return machine.empty() ? RandomHex() : Crypto::Md5Hex("tabby-rows:" + machine);
    }();
    return identifier;
}

}  // namespace tabby
