// Encrypts the plain client configuration into the shipped "ClientConfig"
// resource: the Base64 text of its DES-CBC (PKCS#7) encryption with the key and
// IV of the "DESKey" key resource. The build runs it; the output depends only on
// its two inputs, so every build ships the same resource.
//
//   tabby-client-config <ClientConfig.plain.json> <DESKey.txt> <ClientConfig.txt>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/base/CipherKey.h"
#include "engine/base/Crypto.h"
#include "json/JObject.h"
#include "json/JsonException.h"

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Fail(const std::string& message) {
    std::cerr << "tabby-client-config: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return Fail("usage: tabby-client-config <plain.json> <DESKey.txt> <output>");
    }
    auto plain = ReadFile(argv[1]);
    auto keyText = ReadFile(argv[2]);
    if (!plain || !keyText) {
        return Fail(std::string("cannot read ") + (plain ? argv[2] : argv[1]));
    }
    try {
        // A configuration the game would refuse is refused here, at build time.
        if (tabby::JObject::Parse(*plain) == nullptr) {
            return Fail(std::string(argv[1]) + " is not a JSON object");
        }
        tabby::CipherKey key =
            tabby::CipherKey::Parse(*keyText, "DESKey", tabby::Crypto::DES_BLOCK);
        std::string text =
            tabby::Crypto::Base64Encode(tabby::Crypto::DesCbcEncrypt(*plain, key.key, key.iv));
        std::filesystem::path output = argv[3];
        if (output.has_parent_path()) {
            std::filesystem::create_directories(output.parent_path());
        }
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) {
            return Fail("cannot write " + output.string());
        }
    } catch (const tabby::JsonException& error) {
        return Fail(std::string(argv[1]) + ": " + error.what());
    } catch (const std::runtime_error& error) {
        return Fail(error.what());
    }
    return 0;
}
