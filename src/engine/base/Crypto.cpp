/*
 * Wraps OpenSSL's EVP functions for MD5, Base64, AES-128-CBC and DES-CBC on byte strings. Both
 * ciphers check their key and IV lengths first and then go through RunCipher. AES input is filled
 * up with zero bytes here and OpenSSL's padding is off, while DES leaves PKCS#7 padding to
 * OpenSSL. Wrong key sizes and unavailable algorithms throw, whereas malformed input to a decoding
 * function gives nullopt.
 */
#include "engine/base/Crypto.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace tabby {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

enum class Direction { Decrypt, Encrypt };
enum class Padding { None, Pkcs7 };

// OpenSSL takes bare pointers and reads as many bytes as the cipher needs, so the lengths must be
// checked before RunCipher. One size covers both: key and block are 16 bytes each in AES-128 and 8
// each in DES.
void CheckKey(std::string_view key, std::string_view iv, size_t size, const char* cipher) {
    if (key.size() != size || iv.size() != size) {
        throw std::invalid_argument(std::string(cipher) + " needs a " + std::to_string(size) +
                                    "-byte key and a " + std::to_string(size) + "-byte IV");
    }
}

// Runs a CBC cipher over the input. nullopt when the final block does not
// finish: whole blocks missing, or bad padding on decryption.
std::optional<std::string> RunCipher(const EVP_CIPHER* cipher, std::string_view input,
                                     std::string_view key, std::string_view iv, Direction direction,
                                     Padding padding) {
    // The smart pointer frees the context on every way out, the exceptions included.
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
    // Padding is set after initialisation and before any data, because OpenSSL pads by default.
    if (context == nullptr ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, ivBytes,
                          direction == Direction::Encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), padding == Padding::Pkcs7 ? 1 : 0) != 1) {
        throw std::runtime_error(std::string(EVP_CIPHER_get0_name(cipher)) + " is not available");
    }
    // Leaves room for one extra block, since PKCS#7 adds a whole one to input that already fills
    // its blocks: 8 bytes become 16 under DES.
    std::string output(input.size() + static_cast<size_t>(EVP_CIPHER_get_block_size(cipher)), '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    // The final call writes right after the bytes the update produced.
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    // Cuts the spare room: 5 bytes encrypted with DES reserve 13, but the update writes 0 and the
    // final call 8.
    output.resize(static_cast<size_t>(written + finalWritten));
    return output;
}

std::string RunAes(std::string_view input, std::string_view key, std::string_view iv,
                   Direction direction) {
    auto output = RunCipher(EVP_aes_128_cbc(), input, key, iv, direction, Padding::None);
    // Both callers pass whole blocks and padding is off, so a failure here does not come from the
    // input's length and throws.
    if (!output) {
        throw std::runtime_error("AES-128-CBC failed");
    }
    return *output;
}

// Single DES lives only in OpenSSL's legacy provider. Loading a provider by hand
// stops the default one from loading by itself, so both are loaded, once, and
// released at exit (the cipher before its providers).
class DesProviders {
public:
    DesProviders()
        : _legacy(OSSL_PROVIDER_load(nullptr, "legacy")),
          _default(OSSL_PROVIDER_load(nullptr, "default")),
          _cipher(_legacy != nullptr && _default != nullptr
                      ? EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr)
                      : nullptr) {}
    ~DesProviders() {
        EVP_CIPHER_free(_cipher);
        if (_default != nullptr) {
            OSSL_PROVIDER_unload(_default);
        }
        if (_legacy != nullptr) {
            OSSL_PROVIDER_unload(_legacy);
        }
    }
    DesProviders(const DesProviders&) = delete;
    DesProviders& operator=(const DesProviders&) = delete;

    // A failed load is kept as a null cipher and reported here, so each later use throws the same
    // message.
    const EVP_CIPHER* Cipher() const {
        if (_cipher == nullptr) {
            throw std::runtime_error(
                "single DES needs OpenSSL's legacy provider; install the openssl library's "
                "legacy module (ossl-modules/legacy.so)");
        }
        return _cipher;
    }

private:
    // The order of these members matters: they are initialised as declared, and the cipher can be
    // fetched only once both providers are loaded.
    OSSL_PROVIDER* _legacy;
    OSSL_PROVIDER* _default;
    EVP_CIPHER* _cipher;
};

const EVP_CIPHER* DesCbc() {
    // Built on the first DES call, so code that uses only the other functions does not need the
    // legacy provider.
    static const DesProviders providers;
    return providers.Cipher();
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
        // The high half of the byte comes first: 0x3a becomes "3a". The 16-byte digest gives 32
        // characters.
        text += HEX[digest[i] >> 4];
        text += HEX[digest[i] & 0xf];
    }
    return text;
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    // Four characters for every three bytes begun: 4 bytes give 8. EVP_EncodeBlock also writes a
    // closing zero byte, which falls on the string's own terminator.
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
    // "TWE=" decodes to 3 bytes with 1 padding character, leaving the 2 bytes "Ma".
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && padding < 2; --i) {
        ++padding;
    }
    bytes.resize(static_cast<size_t>(written) - padding);
    return bytes;
}

std::string Crypto::Aes128CbcZeroPadEncrypt(std::string_view plain, std::string_view key,
                                            std::string_view iv) {
    CheckKey(key, iv, AES_BLOCK, "AES-128");
    std::string padded(plain);
    // Rounds up to whole 16-byte blocks: 17 bytes become 32, while 16 stay 16 and empty input
    // stays empty.
    padded.resize((plain.size() + AES_BLOCK - 1) / AES_BLOCK * AES_BLOCK, '\0');
    return RunAes(padded, key, iv, Direction::Encrypt);
}

std::optional<std::string> Crypto::Aes128CbcZeroPadDecrypt(std::string_view cipher,
                                                           std::string_view key,
                                                           std::string_view iv) {
    CheckKey(key, iv, AES_BLOCK, "AES-128");
    if (cipher.size() % AES_BLOCK != 0) {
        return std::nullopt;
    }
    std::string plain = RunAes(cipher, key, iv, Direction::Decrypt);
    // Zero bytes that ended the original text are removed along with the padding. If nothing but
    // zeros is left, find_last_not_of returns npos, adding 1 wraps to 0, and the whole string is
    // erased.
    plain.erase(plain.find_last_not_of('\0') + 1);
    return plain;
}

std::string Crypto::DesCbcEncrypt(std::string_view plain, std::string_view key,
                                  std::string_view iv) {
    CheckKey(key, iv, DES_BLOCK, "DES");
    // PKCS#7 accepts input of any length, so nullopt here is an OpenSSL failure and not a matter
    // of the caller's data.
    auto cipher = RunCipher(DesCbc(), plain, key, iv, Direction::Encrypt, Padding::Pkcs7);
    if (!cipher) {
        throw std::runtime_error("DES-CBC failed");
    }
    return *cipher;
}

std::optional<std::string> Crypto::DesCbcDecrypt(std::string_view cipher, std::string_view key,
                                                 std::string_view iv) {
    CheckKey(key, iv, DES_BLOCK, "DES");
    // A wrong key usually shows as bad padding and gives nullopt, but it can by chance pass and
    // yield meaningless bytes.
    return RunCipher(DesCbc(), cipher, key, iv, Direction::Decrypt, Padding::Pkcs7);
}

}  // namespace tabby
