#include "data/PlayerPrefsAES.h"

#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/base/Crypto.h"
#include "engine/base/Log.h"
#include "engine/store/PreferenceStore.h"
#include "localization/UResources.h"

namespace tabby {

namespace {

struct KeyMaterial {
    std::string key;
    std::string iv;
};

KeyMaterial ParseKeyResource(const std::string& text) {
    KeyMaterial material;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.starts_with("key=")) {
            material.key = line.substr(4);
        } else if (line.starts_with("iv=")) {
            material.iv = line.substr(3);
        }
    }
    if (material.key.size() != Crypto::AES_BLOCK || material.iv.size() != Crypto::AES_BLOCK) {
        throw std::runtime_error(std::string("the key resource \"") + PlayerPrefsAES::KEY_RESOURCE +
                                 "\" needs lines key= and iv= of 16 characters each");
    }
    return material;
}

// Read on every use: the values are few and rarely touched.
KeyMaterial Material() {
    auto resource = UResources::Load<TextAsset>(PlayerPrefsAES::KEY_RESOURCE);
    if (resource == nullptr) {
        throw std::runtime_error(std::string("the key resource \"") + PlayerPrefsAES::KEY_RESOURCE +
                                 "\" is missing");
    }
    return ParseKeyResource(resource->Text());
}

std::string StoredKey(std::string_view key) {
    return Crypto::Md5Hex(key);
}

}  // namespace

std::string PlayerPrefsAES::GetString(std::string_view key, std::string_view defaultValue) {
    PreferenceStore& prefs = PreferenceStore::Default();
    std::string storedKey = StoredKey(key);
    if (!prefs.HasKey(storedKey)) {
        return std::string(defaultValue);
    }
    KeyMaterial material = Material();
    auto cipher = Crypto::Base64Decode(prefs.GetString(storedKey));
    auto plain =
        cipher ? Crypto::Aes128CbcZeroPadDecrypt(*cipher, material.key, material.iv) : std::nullopt;
    if (!plain) {
        Log::Error("encrypted preference \"" + std::string(key) + "\" is unreadable");
        return std::string(defaultValue);
    }
    return *plain;
}

void PlayerPrefsAES::SetString(std::string_view key, std::string_view value) {
    KeyMaterial material = Material();
    std::string cipher = Crypto::Aes128CbcZeroPadEncrypt(value, material.key, material.iv);
    PreferenceStore::Default().SetString(StoredKey(key), Crypto::Base64Encode(cipher));
}

bool PlayerPrefsAES::HasKey(std::string_view key) {
    return PreferenceStore::Default().HasKey(StoredKey(key));
}

void PlayerPrefsAES::DeleteKey(std::string_view key) {
    PreferenceStore::Default().DeleteKey(StoredKey(key));
}

}  // namespace tabby
