/*
 * Finds font files through fontconfig and opens them with SDL_ttf. Chain turns a language into an
 * ordered list of faces, FaceFor picks the first face that has a glyph, and Font opens a face at a
 * given size and outline. Chains and opened fonts are cached for the life of the object, which
 * closes the fonts itself, so callers must not close them or use them afterwards.
 */
#include "engine/sdl/SdlFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "engine/base/Log.h"

namespace tabby {

namespace {

// The languages whose faces back every chain, in this order.
constexpr std::array<const char*, 8> FALLBACK_LANGUAGES{"en",    "ru", "vi", "zh-cn",
                                                        "zh-tw", "ja", "ko", "th"};

// The game names some languages by its own codes; fontconfig wants language tags.
std::string LanguageTag(const std::string& language) {
    // Keys are lower case because the lookup follows lowercasing: "ZHT" becomes "zht" and then
    // "zh-tw", while "zh-TW" just becomes "zh-tw".
    static const std::map<std::string, std::string> TAGS{
        {"zh", "zh-cn"}, {"zht", "zh-tw"}, {"jp", "ja"}, {"kr", "ko"}};
    std::string lower;
    for (char c : language) {
        // The cast to unsigned char matters: std::tolower is undefined for negative char values.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    auto it = TAGS.find(lower);
    return it != TAGS.end() ? it->second : lower;
}

// Asks for the sans-serif font that best suits the language. Fontconfig gives its closest font
// even when none covers the language, so several languages may get the same face.
std::optional<SdlFonts::Face> Match(const std::string& language) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr) {
        return std::nullopt;
    }
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language.c_str()));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcLangSetDestroy(languages);
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return std::nullopt;
    }
    std::optional<SdlFonts::Face> face;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file name belongs to the match pattern, so Face copies it before the pattern is
        // destroyed.
        face = SdlFonts::Face{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return face;
}

// Fontconfig keeps its configuration until FcFini; the last font set ends it,
// and the next one to ask starts it again.
int g_fontSets = 0;

}  // namespace

SdlFonts::SdlFonts() {
    ++g_fontSets;
}

SdlFonts::~SdlFonts() {
    for (auto& [key, font] : _fonts) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    if (--g_fontSets == 0) {
        FcFini();
    }
}

const std::vector<SdlFonts::Face>& SdlFonts::Chain(const std::string& language) {
    if (auto it = _chains.find(language); it != _chains.end()) {
        return it->second;
    }
    std::vector<Face> chain;
    auto add = [&](const std::string& lang) {
        // A face already in the chain is skipped, keeping its earliest place, so FaceFor does not
        // test it twice.
        if (auto face = Match(lang);
            face && std::find(chain.begin(), chain.end(), *face) == chain.end()) {
            chain.push_back(*face);
        }
    };
    add(LanguageTag(language));
    for (const char* lang : FALLBACK_LANGUAGES) {
        add(lang);
    }
    if (chain.empty()) {
        Log::Error("No font found through fontconfig: texts stay blank");
    }
    // Map entries stay in place when others are added, so the returned reference outlives later
    // calls for other languages.
    return _chains.emplace(language, std::move(chain)).first->second;
}

size_t SdlFonts::FaceFor(const std::vector<Face>& chain, char32_t codePoint, int pixels) {
    for (size_t i = 0; i < chain.size(); ++i) {
        TTF_Font* font = Font(chain[i], pixels);
        // Faces that failed to open are passed over. An empty chain also yields 0, so callers must
        // check for that before indexing.
        if (font != nullptr && TTF_GlyphIsProvided32(font, codePoint) != 0) {
            return i;
        }
    }
    return 0;
}

TTF_Font* SdlFonts::Font(const Face& face, int pixels, int outline) {
    // Size and outline are part of the key because they are set on the opened font itself; each
    // combination gets its own.
    auto key = std::make_tuple(face.file, face.index, pixels, outline);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixels, face.index);
    if (font == nullptr) {
        Log::Error("Cannot open the font " + face.file + ": " + TTF_GetError());
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(font, outline);
    }
    // Null is cached as well, so a broken file is tried and logged once per key.
    _fonts.emplace(key, font);
    return font;
}

}  // namespace tabby
