#include "engine/base/Crypto.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace tabby {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void CheckKey(std::string_view key, std::string_view iv) {
    if (key.size() != Crypto::AES_BLOCK || iv.size() != Crypto::AES_BLOCK) {
        throw std::invalid_argument("AES-128 needs a 16-byte key and a 16-byte IV");
    }
}

// Runs AES-128-CBC without OpenSSL's own padding over whole blocks.
std::string RunAes(std::string_view input, std::string_view key, std::string_view iv,
                   bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
    if (context == nullptr ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes, ivBytes,
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        throw std::runtime_error("AES-128-CBC is not available");
    }
    std::string output(input.size(), '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        throw std::runtime_error("AES-128-CBC failed");
    }
    output.resize(static_cast<size_t>(written + finalWritten));
    return output;
}

}  // namespace

std::string Crypto::Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 is not available");
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        text += HEX[digest[i] >> 4];
        text += HEX[digest[i] & 0xf];
    }
    return text;
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes(3 * (text.size() / 4), '\0');
    int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && padding < 2; --i) {
        ++padding;
    }
    bytes.resize(static_cast<size_t>(written) - padding);
    return bytes;
}

std::string Crypto::Aes128CbcZeroPadEncrypt(std::string_view plain, std::string_view key,
                                            std::string_view iv) {
    CheckKey(key, iv);
    std::string padded(plain);
    padded.resize((plain.size() + AES_BLOCK - 1) / AES_BLOCK * AES_BLOCK, '\0');
    return RunAes(padded, key, iv, true);
}

std::optional<std::string> Crypto::Aes128CbcZeroPadDecrypt(std::string_view cipher,
                                                           std::string_view key,
                                                           std::string_view iv) {
    CheckKey(key, iv);
    if (cipher.size() % AES_BLOCK != 0) {
        return std::nullopt;
    }
    std::string plain = RunAes(cipher, key, iv, false);
    plain.erase(plain.find_last_not_of('\0') + 1);
    return plain;
}

}  // namespace tabby
