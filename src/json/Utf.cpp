/*
 * Decodes UTF-8 one code point at a time and encodes code points back, with REPLACEMENT standing
 * in for invalid input on either side. Next takes the payload bits of the lead byte, adds six from
 * each continuation byte and checks the result before moving past it. Encode goes through Append
 * and Append through Put, so the range check in Put covers all three.
 */
#include "json/Utf.h"

namespace tabby {

char32_t Utf::Next(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    size_t length;
    char32_t code;
    char32_t minimum;
    // 0xC0 and 0xC1 are left out because they could only start two-byte forms of codes below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    if (pos + length > text.size()) {
        ++pos;
        return REPLACEMENT;
    }
    // The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
    for (size_t i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // Skips the lead alone, so the bytes after it are read again as possible leads.
            ++pos;
            return REPLACEMENT;
        }
        code = (code << 6) | (next & 0x3F);
    }
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // E0 80 80 decodes to 0, under the three-byte minimum of 0x800, and F4 90 80 80 to 0x110000,
    // past the last code point.
    if (code < minimum || code > 0x10FFFF || surrogate) {
        ++pos;
        return REPLACEMENT;
    }
    pos += length;
    return code;
}

void Utf::Append(std::string& out, char32_t code) {
    char bytes[4];
    out.append(bytes, Put(bytes, code));
}

char* Utf::Put(char* out, char32_t code) {
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        code = REPLACEMENT;
    }
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

std::string Utf::Encode(char32_t codePoint) {
    std::string out;
    Append(out, codePoint);
    return out;
}

}  // namespace tabby
