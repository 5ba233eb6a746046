#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>

namespace tabby {

// The fonts texts are drawn with, found through fontconfig: for each language a
// chain of faces, that language's own sans-serif face first and then those of
// the other languages the game speaks, so that a glyph missing from one face
// comes from the next.
class SdlFonts {
public:
    struct Face {
        std::string file;
        int index = 0;
        friend bool operator==(const Face&, const Face&) = default;
    };

    SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;
    ~SdlFonts();

    // Faces for the language: a language tag ("en", "zh-cn", "zh-TW", "th") or
    // one of the game's language codes ("zh", "zht", "jp", "kr", ...).
    const std::vector<Face>& Chain(const std::string& language);
    // The face of `chain` that draws the code point (the first one, if none does).
    size_t FaceFor(const std::vector<Face>& chain, char32_t codePoint, int pixels);
    // An opened font; nullptr when the file cannot be opened.
    TTF_Font* Font(const Face& face, int pixels, int outline = 0);

private:
    std::map<std::string, std::vector<Face>> _chains;
    std::map<std::tuple<std::string, int, int, int>, TTF_Font*> _fonts;
};

}  // namespace tabby
