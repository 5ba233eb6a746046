#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/base/Crypto.h"

namespace tabby {
namespace {

// Expected values come from the openssl command line, e.g.
//   printf 'lang' | openssl md5 -r
//   { printf 'zh'; head -c 14 /dev/zero; } | openssl enc -aes-128-cbc -nopad
//       -K 30313233343536373839616263646566 -iv 66656463626139383736353433323130 | base64
// (one command line)
// (the value zero-padded by hand to a whole number of 16-byte blocks).
constexpr const char* KEY = "0123456789abcdef";
constexpr const char* IV = "fedcba9876543210";

TEST(CryptoTest, Md5MatchesKnownAnswers) {
    struct Case {
        const char* text;
        const char* md5;
    };
    const Case cases[] = {
        {"lang", "7572559ca86e781ba8fe8073a0b725c6"},
        {"UDID", "e51be273e7c5fba69926d343887715b7"},
        {"KLPass_Username", "c0aaec62908c847e12e05ad4a210432c"},
        {"中文键", "f2a8de0e723144af040b23172410ab53"},
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crypto::Md5Hex(c.text), c.md5) << c.text;
    }
}

TEST(CryptoTest, AesWithZeroPaddingMatchesKnownAnswersAndRoundTrips) {
    struct Case {
        std::string plain;
        std::string base64;
    };
    const Case cases[] = {
        {"zh", "nBaAv9IcAB4RIM0L96XNXA=="},
        // A whole block gets no padding block.
        {"sixteen byte txt", "8tXkrp8p4IwJwv4fNBleNw=="},
        {"简体中文 language", "zxQc7RqlTgL5OPs1NktA4OS8U0YvOqWALloiejzDerM="},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string cipher = Crypto::Aes128CbcZeroPadEncrypt(c.plain, KEY, IV);
        EXPECT_EQ(Crypto::Base64Encode(cipher), c.base64) << c.plain;
        EXPECT_EQ(Crypto::Aes128CbcZeroPadDecrypt(cipher, KEY, IV), c.plain);
    }
}

TEST(CryptoTest, AesRejectsBadKeysAndPartialBlocks) {
    EXPECT_THROW(Crypto::Aes128CbcZeroPadEncrypt("x", "short", IV), std::invalid_argument);
    EXPECT_THROW(Crypto::Aes128CbcZeroPadEncrypt("x", KEY, "0123456789abcdefX"),
                 std::invalid_argument);
    EXPECT_EQ(Crypto::Aes128CbcZeroPadDecrypt("fifteen bytes..", KEY, IV), std::nullopt);
}

// printf '%s' TEXT | openssl enc -des-cbc -K 3031323334353637 -iv 3736353433323130
//     -provider legacy -provider default -a -A   (one command line)
TEST(CryptoTest, DesWithPkcs7PaddingMatchesKnownAnswersAndRoundTrips) {
    struct Case {
        const char* plain;
        const char* base64;
    };
    const Case cases[] = {
        {"", "d1S5bZbIffQ="},                      // a whole block of padding
        {"hello", "N0BjOyN6E/Y="},                 // padded within the block
        {"12345678", "JOxuqyjr+uYiQ1VGuI/3gg=="},  // a full block gets one more
        {"客户端", "zon3GFn1fMd2Elpz1vPiCw=="},    // UTF-8 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        std::string cipher = Crypto::DesCbcEncrypt(c.plain, "01234567", "76543210");
        EXPECT_EQ(Crypto::Base64Encode(cipher), c.base64);
        EXPECT_EQ(Crypto::DesCbcDecrypt(cipher, "01234567", "76543210"), c.plain);
    }
}

TEST(CryptoTest, DesRejectsBadKeysPartialBlocksAndWrongKeys) {
    EXPECT_THROW(Crypto::DesCbcEncrypt("x", "0123456", "76543210"), std::invalid_argument);
    EXPECT_THROW(Crypto::DesCbcDecrypt("x", "01234567", "765432100"), std::invalid_argument);
    EXPECT_EQ(Crypto::DesCbcDecrypt("seven..", "01234567", "76543210"), std::nullopt);
    EXPECT_EQ(Crypto::DesCbcDecrypt("", "01234567", "76543210"), std::nullopt);
    // A wrong key scrambles the padding of the last block.
    std::string cipher = Crypto::DesCbcEncrypt("{\"TVMode\":false}", "01234567", "76543210");
    EXPECT_EQ(Crypto::DesCbcDecrypt(cipher, "76543210", "76543210"), std::nullopt);
}

TEST(CryptoTest, Base64RoundTripsBytesAndRejectsNonsense) {
    EXPECT_EQ(Crypto::Base64Encode(std::string("hello\0world", 11)), "aGVsbG8Ad29ybGQ=");
    EXPECT_EQ(Crypto::Base64Encode("\xff\xfe"), "//4=");
    EXPECT_EQ(Crypto::Base64Decode("aGVsbG8Ad29ybGQ="), std::string("hello\0world", 11));
    EXPECT_EQ(Crypto::Base64Decode("//4A"), std::string("\xff\xfe\0", 3));
    EXPECT_EQ(Crypto::Base64Decode(""), "");
    EXPECT_EQ(Crypto::Base64Decode("abc"), std::nullopt);
    EXPECT_EQ(Crypto::Base64Decode("ab$="), std::nullopt);
}

}  // namespace
}  // namespace tabby
