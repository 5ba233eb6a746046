/*
 * Expands a composite format in one pass from left to right: plain bytes are copied, doubled
 * braces become one, and an item is read as index, alignment and specifier before its argument is
 * rendered, padded and appended. The read position is passed by reference to the number reader,
 * which moves it past the digits it takes. Malformed text ends the pass with an exception, so a
 * caller gets the whole result or none.
 */
#include "engine/text/Format.h"

#include <cctype>
#include <stdexcept>

#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

namespace tabby {

namespace {

const char* const BAD_TEXT = "Input string was not in a correct format.";
const char* const BAD_INDEX =
    "Index (zero based) must be greater than or equal to zero and less than the size of the "
    "argument list.";

// Code points, not bytes, decide the padding of an aligned item.
size_t Width(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte "é" has
    // width 1.
    size_t width = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++width;
        }
    }
    return width;
}

std::string Render(const FormatArg& arg, std::string_view spec) {
    const Culture& culture = Culture::Current();
    // Each alternative of FormatArg has its own overload; only the numeric ones use the specifier
    // and the culture.
    struct Visitor {
        std::string_view spec;
        const Culture& culture;
        std::string operator()(long long v) const {
            return NumberFormat::Integer(v, spec, culture);
        }
        std::string operator()(unsigned long long v) const {
            return NumberFormat::Unsigned(v, spec, culture);
        }
        std::string operator()(float v) const { return NumberFormat::Single(v, spec, culture); }
        std::string operator()(double v) const { return NumberFormat::Real(v, spec, culture); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{spec, culture}, arg);
}

// An index or alignment of at most `limit`.
int ReadNumber(std::string_view format, size_t& i, int limit) {
    if (i >= format.size() || !std::isdigit(static_cast<unsigned char>(format[i]))) {
        throw std::invalid_argument(BAD_TEXT);
    }
    int value = 0;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
        value = value * 10 + (format[i] - '0');
        // Checked after each digit, so value is at most limit before the next multiplication by 10
        // and a long run of digits cannot overflow it.
        if (value > limit) {
            throw std::invalid_argument(BAD_TEXT);
        }
        ++i;
    }
    return value;
}

}  // namespace

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw std::invalid_argument(BAD_TEXT);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Tested before an item is opened, so "{{0}}" yields the text "{0}" and reads no argument.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        int index = ReadNumber(format, i, MAX_FORMAT_INDEX);
        int alignment = 0;
        if (i < format.size() && format[i] == ',') {
            ++i;
            bool left = i < format.size() && format[i] == '-';
            if (left) {
                ++i;
            }
            alignment = ReadNumber(format, i, MAX_FORMAT_ALIGNMENT) * (left ? -1 : 1);
        }
        std::string spec;
        if (i < format.size() && format[i] == ':') {
            ++i;
            // The specifier runs to the first closing brace and so cannot contain one.
            while (i < format.size() && format[i] != '}') {
                spec += format[i++];
            }
        }
        if (i >= format.size() || format[i] != '}') {
            throw std::invalid_argument(BAD_TEXT);
        }
        ++i;
        // Tested only once the item is complete, so a malformed item reports BAD_TEXT even when
        // its index is also too large.
        if (index >= static_cast<int>(args.size())) {
            throw std::invalid_argument(BAD_INDEX);
        }
        std::string text = Render(args[static_cast<size_t>(index)], spec);
        size_t width = Width(text);
        size_t wanted = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        // With "{0,6}" the text "3.14" has width 4 and gets two spaces in front; with "{0,-6}"
        // they follow it. Longer text is never cut.
        if (width < wanted) {
            std::string pad(wanted - width, ' ');
            text = alignment < 0 ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

}  // namespace tabby
