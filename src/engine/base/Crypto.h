#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// The digests and ciphers the game's stored data uses, over OpenSSL's libcrypto.
// Bytes travel in std::string.
class Crypto {
public:
    static constexpr size_t AES_BLOCK = 16;
    static constexpr size_t DES_BLOCK = 8;

    // Lower-case hexadecimal MD5 of the bytes.
    static std::string Md5Hex(std::string_view bytes);

    // Standard Base64 with padding, no line breaks.
    static std::string Base64Encode(std::string_view bytes);
    // nullopt when the text is not Base64.
    static std::optional<std::string> Base64Decode(std::string_view text);

    // AES-128 in CBC mode with zero padding: the plain bytes are padded with
    // zero bytes to a whole number of blocks (nothing is added when they fill
    // whole blocks already, so empty input gives empty output). Key and IV are
    // 16 bytes each; throws std::invalid_argument otherwise.
    static std::string Aes128CbcZeroPadEncrypt(std::string_view plain, std::string_view key,
                                               std::string_view iv);
    // The inverse: trailing zero bytes are taken for padding and removed.
    // nullopt when the input is not a whole number of blocks.
    static std::optional<std::string> Aes128CbcZeroPadDecrypt(std::string_view cipher,
                                                              std::string_view key,
                                                              std::string_view iv);

    // Single DES in CBC mode with PKCS#7 padding, from OpenSSL's legacy provider.
    // Key and IV are 8 bytes each; throws std::invalid_argument otherwise, and
    // std::runtime_error when the legacy provider cannot be loaded.
    static std::string DesCbcEncrypt(std::string_view plain, std::string_view key,
                                     std::string_view iv);
    // nullopt when the input is not a whole number of blocks or its padding is
    // wrong (the usual sign of a wrong key).
    static std::optional<std::string> DesCbcDecrypt(std::string_view cipher, std::string_view key,
                                                    std::string_view iv);
};

}  // namespace tabby
