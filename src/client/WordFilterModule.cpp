/*
 * Masks listed words in a text, or only reports whether one occurs. Ready loads the list
 * asynchronously, one word per line; until it has arrived Filter finds nothing. Filter decodes the
 * text to code points, so that positions count characters rather than bytes, and when masking it
 * repeats Match and Masked::Mask for each word until no match is left. Characters already masked
 * cannot match again, which is what ends that loop.
 */
#include "client/WordFilterModule.h"

#include <locale.h>
#include <clocale>
#include <cwctype>
#include <stdexcept>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/resources/Asset.h"
#include "json/Utf.h"
#include "localization/UResources.h"

namespace tabby {

namespace {

// Case and white space of every script, whatever locale the process runs in.
locale_t UnicodeLocale() {
    // Made once and kept for the whole process; when the system cannot provide this locale, the
    // callers fall back to the process's own.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

// One character in, one out, so folding never shifts positions.
char32_t Fold(char32_t c) {
    locale_t locale = UnicodeLocale();
    auto wide = static_cast<wint_t>(c);
    return static_cast<char32_t>(locale != locale_t{} ? towupper_l(wide, locale)
                                                      : std::towupper(wide));
}

bool IsSpace(char32_t c) {
    locale_t locale = UnicodeLocale();
    auto wide = static_cast<wint_t>(c);
    return locale != locale_t{} ? iswspace_l(wide, locale) != 0 : std::iswspace(wide) != 0;
}

std::u32string Decode(std::string_view text) {
    std::u32string decoded;
    for (size_t pos = 0; pos < text.size();) {
        decoded.push_back(Utf::Next(text, pos));
    }
    return decoded;
}

std::string Encode(std::u32string_view text) {
    std::string encoded;
    for (char32_t c : text) {
        Utf::Append(encoded, c);
    }
    return encoded;
}

void Trim(std::u32string& text) {
    size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1])) {
        --end;
    }
    size_t begin = 0;
    while (begin < end && IsSpace(text[begin])) {
        ++begin;
    }
    text = text.substr(begin, end - begin);
}

std::u32string WithoutAll(std::u32string word, std::u32string_view part) {
    // An empty part is found at every position, and erasing it would never move the loop on.
    if (part.empty()) {
        return word;
    }
    for (size_t at = word.find(part); at != std::u32string::npos; at = word.find(part, at)) {
        word.erase(at, part.size());
    }
    return word;
}

// The content being filtered, with the characters that are masks already.
struct Masked {
    std::u32string text;
    std::vector<bool> isMask;

    // The first character at or after `from` that is no mask and equals `c`
    // ignoring case.
    std::optional<size_t> Find(char32_t c, size_t from) const {
        char32_t folded = Fold(c);
        for (size_t at = from; at < text.size(); ++at) {
            if (!isMask[at] && Fold(text[at]) == folded) {
                return at;
            }
        }
        return std::nullopt;
    }

    // Each character from start to last, gaps included, becomes one full copy of replace: three
    // characters under "**" turn into six. isMask has to change by the same amount to stay in step
    // with text.
    void Mask(size_t start, size_t last, std::u32string_view replace) {
        std::u32string masks;
        for (size_t i = start; i <= last; ++i) {
            masks += replace;
        }
        text.replace(start, last - start + 1, masks);
        isMask.erase(isMask.begin() + static_cast<std::ptrdiff_t>(start),
                     isMask.begin() + static_cast<std::ptrdiff_t>(last + 1));
        isMask.insert(isMask.begin() + static_cast<std::ptrdiff_t>(start), masks.size(), true);
    }
};

struct Span {
    size_t start;
    size_t last;
};

// Where the word's letters stand, each found after the one before it with at
// most `deep` characters between them.
std::optional<Span> Match(const Masked& content, std::u32string_view word, int deep) {
    std::optional<size_t> start;
    std::optional<size_t> last;
    for (char32_t c : word) {
        size_t from = last ? *last + 1 : 0;
        if (from >= content.text.size()) {
            return std::nullopt;
        }
        std::optional<size_t> found = content.Find(c, from);
        // With deep 1, "ab" matches "a-b" (positions 0 and 2, a distance of 2) but not "a--b" (a
        // distance of 3). Masks in between count towards the distance. The long long sum keeps the
        // largest int from overflowing.
        if (!found || (last && static_cast<long long>(*found - *last) > deep + 1LL)) {
            return std::nullopt;
        }
        last = found;
        if (!start) {
            start = found;
        }
    }
    if (!start) {
        return std::nullopt;
    }
    return Span{*start, *last};
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    // Only "\r\n" ends a line; a lone "\n" stays inside the word. Text ending in "\r\n" gives a
    // last empty line, which Filter skips.
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", begin)) {
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 2;
    }
    lines.push_back(text.substr(begin));
    return lines;
}

}  // namespace

void WordFilterModule::Ready() {
    Weak<WordFilterModule> self(this);
    UResources::LoadAsync<TextAsset>(txtName, [self](std::shared_ptr<const TextAsset> asset) {
        // The load can finish after the module is gone.
        if (!self) {
            return;
        }
        if (asset == nullptr) {
            Log::Error("The word list \"" + self->txtName + "\" is missing: nothing is filtered");
            return;
        }
        self->filterWords = SplitLines(asset->Text());
    });
}

bool WordFilterModule::Filter(const std::string& content, std::string& result_str, int filter_deep,
                              bool check_only, bool bTrim, const std::string& replace_str) const {
    if (replace_str.empty() && !check_only) {
        throw std::invalid_argument(
            "Filter needs a replacement text to mask with; pass one such as \"*\"");
    }
    std::u32string text = Decode(content);
    if (bTrim) {
        Trim(text);
    }
    // Set before any matching, so a list not yet loaded or check_only leaves the caller with the
    // unmasked text, trimmed if asked.
    result_str = Encode(text);
    if (!filterWords) {
        return false;
    }
    std::u32string replace = Decode(replace_str);
    Masked masked{text, std::vector<bool>(text.size(), false)};
    bool found = false;
    for (const std::string& line : *filterWords) {
        // The replacement text is cut out of each word first; a word made only of it becomes empty
        // and is skipped, as blank lines are.
        std::u32string word = WithoutAll(Decode(line), replace);
        if (word.empty()) {
            continue;
        }
        for (auto span = Match(masked, word, filter_deep); span;
             span = Match(masked, word, filter_deep)) {
            if (check_only) {
                return true;
            }
            masked.Mask(span->start, span->last, replace);
            found = true;
        }
    }
    result_str = Encode(masked.text);
    return found;
}

}  // namespace tabby
