/*
 * Wraps the preference store so that names are hashed and values encrypted on the way in, and
 * values decrypted on the way out. Every method goes through the same name hash, so an entry
 * written by one is found by the others. Only reading and writing a value load the key resource;
 * testing and deleting work without it.
 */
#include "data/PlayerPrefsAES.h"

#include <optional>

#include "data/KeyResource.h"
#include "engine/base/Crypto.h"
#include "engine/base/Log.h"
#include "engine/store/PreferenceStore.h"

namespace tabby {

namespace {

CipherKey Material() {
    return KeyResource::Load(PlayerPrefsAES::KEY_RESOURCE, Crypto::AES_BLOCK);
}

std::string StoredKey(std::string_view key) {
    return Crypto::Md5Hex(key);
}

}  // namespace

std::string PlayerPrefsAES::GetString(std::string_view key, std::string_view defaultValue) {
    PreferenceStore& prefs = PreferenceStore::Default();
    std::string storedKey = StoredKey(key);
    // An absent entry returns before the key resource is loaded, so a missing resource does not
    // show here.
    if (!prefs.HasKey(storedKey)) {
        return std::string(defaultValue);
    }
    CipherKey material = Material();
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
    CipherKey material = Material();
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
