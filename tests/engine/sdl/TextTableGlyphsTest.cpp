/*
 * Looks up a glyph for each character of three JSON text tables per known language, in the font
 * chain of that language. The tables are read from the language's folder under the assets and
 * decoded from UTF-8 one code point at a time. Characters without a glyph are gathered over all
 * three tables, so a language fails once, with the whole list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/Paths.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlSystem.h"
#include "json/JObject.h"
#include "json/Utf.h"
#include "localization/LanguageEnum.h"

namespace tabby {
namespace {

// Every character of every shipped text has a glyph in the fonts that draw its
// language: no blank boxes for CJK, Thai, Cyrillic or Vietnamese marks.
TEST(TextTableGlyphsTest, TheFontsOfEachLanguageDrawAllItsTexts) {
    // Declared before the fonts, so SDL is open while they load and is closed after they are gone.
    auto sdl = SdlSystem::Open(SdlSystem::Use::Offscreen);
    SdlFonts fonts;
    constexpr int PIXELS = 40;
    for (LanguageEnum language : KNOWN_LANGUAGES) {
        std::string name(LanguageName(language));
        const auto& chain = fonts.Chain(name);
        ASSERT_FALSE(chain.empty()) << name;
        std::set<char32_t> missing;
        for (const char* table : {"KeloText", "ScriptText", "UIPrefabText"}) {
            std::ifstream in(Paths::AssetsDir() / name / (std::string(table) + ".json"));
            std::stringstream text;
            text << in.rdbuf();
            auto members = JObject::Parse(text.str());
            ASSERT_NE(members, nullptr) << name << "/" << table;
            for (const std::string& key : members->Keys()) {
                std::string value = members->At(key)->OptString("");
                // The header has no increment: Utf::Next moves pos past the character it returns.
                for (size_t pos = 0; pos < value.size();) {
                    char32_t c = Utf::Next(value, pos);
                    if (c == U'\r' || c == U'\n') {
                        continue;
                    }
                    size_t face = fonts.FaceFor(chain, c, PIXELS);
                    // SDL_ttf answers 0 when the face chosen for this character lacks it.
                    if (TTF_GlyphIsProvided32(fonts.Font(chain[face], PIXELS), c) == 0) {
                        missing.insert(c);
                    }
                }
            }
        }
        std::string listed;
        for (char32_t c : missing) {
            Utf::Append(listed, c);
            listed += ' ';
        }
        EXPECT_TRUE(missing.empty()) << name << " has no glyph for: " << listed;
    }
}

}  // namespace
}  // namespace tabby
