#pragma once

#include <string>
#include <string_view>

namespace tabby {

// Text values kept encrypted in the engine's preference store: the stored key is
// the lower-case hexadecimal MD5 of the key name, the stored value the Base64 text
// of the AES-128-CBC encryption (zero padding) of the value. Key and IV come from
// the key resource "AESKey", deployment data with two lines "key=<16 characters>"
// and "iv=<16 characters>". Throws std::runtime_error when that resource is
// missing or malformed, and StoreError when the preference store fails.
class PlayerPrefsAES {
public:
    static constexpr const char* KEY_RESOURCE = "AESKey";

    // `defaultValue` when nothing readable is stored under the key.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
};

}  // namespace tabby
