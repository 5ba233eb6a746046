/*
 * Turns a text request into a surface of drawn glyphs, in stages. The parsed runs are cut into
 * atoms, which are measured and wrapped into lines; neighbouring atoms of one style merge into
 * segments, and the lines are placed in the box by the text's alignment and drawn, outlines first.
 * Positions are pixels from the box's top left corner, negative where text overflows it, until the
 * drawing shifts them into the surface. A face is an index into one chain of faces, so laying out
 * and drawing must use the same chain.
 */
#include "engine/sdl/SdlText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "engine/sdl/SdlFonts.h"
#include "engine/text/RichText.h"
#include "engine/ui/Text.h"

namespace tabby {

namespace {

// Longest side of a surface, in pixels; text beyond it is cut off at the right and the bottom.
constexpr int MAX_SURFACE = 4096;

// Decodes one UTF-8 sequence at `i` (advancing it); U+FFFD for a bad one.
char32_t Decode(const std::string& s, size_t& i) {
    auto byte = [&](size_t at) { return static_cast<unsigned char>(s[at]); };
    unsigned char lead = byte(i);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    // A sequence cut short by the end of the string is bad too. A bad lead byte is skipped alone,
    // so decoding goes on at the very next byte and the caller's loop still advances.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's own bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes,
    // which add 6 bits each. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Combining diacritics, Thai vowel signs and tone marks, and variation selectors: Atoms joins them
// to a character of the same style before them, so that no line break parts the two.
bool IsCombining(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) ||
           (cp >= 0x0E47 && cp <= 0x0E4E) || (cp >= 0xFE00 && cp <= 0xFE0F);
}

// Punctuation that never begins a line: it stays with the character before it.
bool ClosesLine(char32_t cp) {
    static constexpr char32_t CLOSING[] = {U'!',  U'?',  U',',  U'.',  U':',  U';',  U')',
                                           U'！', U'？', U'，', U'。', U'、', U'：', U'；',
                                           U'）', U'」', U'』', U'》', U'〉', U'…',  U'ー'};
    for (char32_t c : CLOSING) {
        if (c == cp) {
            return true;
        }
    }
    return false;
}

// Scripts written without spaces: a line may break before any of their characters.
// Thai is not one of them: it breaks only between words, which needs a dictionary,
// so Thai texts break at the spaces that separate their phrases.
bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x3000 && cp <= 0x303F);
}

// What one call to the font library can draw: one face of the chain, one pixel size, one colour.
// Equality decides which characters share an atom and which atoms share a segment, so a new field
// that changes the pixels must be compared here too.
struct Style {
    size_t face = 0;
    int pixels = 0;
    SDL_Color color{};
    friend bool operator==(const Style& l, const Style& r) {
        return l.face == r.face && l.pixels == r.pixels && l.color.r == r.color.r &&
               l.color.g == r.color.g && l.color.b == r.color.b && l.color.a == r.color.a;
    }
};

// A piece that a line never breaks inside: a word, a space, or one character
// of a script without spaces (with its combining marks).
struct Atom {
    std::string text{};
    Style style{};
    bool space = false;
    bool newline = false;
};

// Neighbouring atoms of one style on a line, drawn in one go. `x` counts from the line's left end;
// Wrap leaves `x` and `width` at 0 for Layout to fill in.
struct Segment {
    std::string text;
    Style style;
    int x = 0;
    int width = 0;
};

// `ascent` is the distance from the line's top to the baseline that its segments share. Render
// sets `x` and `y`, relative to the box.
struct Line {
    std::vector<Segment> segments;
    int width = 0;
    int height = 0;
    int ascent = 0;
    int x = 0;
    int y = 0;
};

// The text's own alpha is applied when the block is drawn, so that fading a
// text does not lay it out again; a <color> tag's alpha goes into the glyphs.
SDL_Color ToSdl(Color c, float alpha = 1) {
    auto channel = [](float v) {
        // Adding a half rounds to the nearest step instead of down: 0.5 becomes 128.
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(alpha)};
}

// Cuts the runs into atoms. In one face, "Hi, 猫。" gives "Hi,", a space and "猫。": the comma and the
// full stop join what they follow, while the space and 猫 each start an atom.
std::vector<Atom> Atoms(SdlFonts& fonts, const std::vector<SdlFonts::Face>& chain,
                        const TextRequest& text) {
    std::vector<Atom> atoms;
    for (const TextRun& run : RichText::Parse(text.content, text.fontSize)) {
        int pixels = std::max(1, static_cast<int>(std::lround(run.size * text.pixelsPerUnit)));
        SDL_Color color = run.color ? ToSdl(*run.color, run.color->a) : ToSdl(text.color);
        // Whether an ordinary character may join the atom before it: true after another such
        // character, false after a space, a new line or a character that lines may break before.
        bool joinNext = false;
        for (size_t i = 0; i < run.text.size();) {
            size_t start = i;
            char32_t cp = Decode(run.text, i);
            std::string utf8 = run.text.substr(start, i - start);
            if (cp == '\r') {
                continue;
            }
            if (cp == '\n') {
                atoms.push_back({.newline = true});
                joinNext = false;
                continue;
            }
            Style style{fonts.FaceFor(chain, cp, pixels), pixels, color};
            bool space = cp == ' ' || cp == '\t';
            bool own = space || BreaksAnywhere(cp);
            if (!atoms.empty() && !atoms.back().newline && atoms.back().style == style &&
                (IsCombining(cp) || ClosesLine(cp) || (!own && joinNext))) {
                atoms.back().text += utf8;
            } else {
                atoms.push_back({utf8, style, space, false});
            }
            joinNext = !own;
        }
    }
    return atoms;
}

int Measure(SdlFonts& fonts, const std::vector<SdlFonts::Face>& chain, const std::string& s,
            const Style& style) {
    TTF_Font* font = fonts.Font(chain[style.face], style.pixels);
    int w = 0;
    int h = 0;
    // Text that cannot be measured takes no room, and the layout goes on.
    if (font == nullptr || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

// Points into Layout's vector of atoms, which must outlive it and not grow meanwhile.
struct Measured {
    const Atom* atom;
    int width;
};

// The atoms in lines no wider than `limit` (a word wider than it keeps a line
// of its own); without wrapping, only new lines break them.
std::vector<Line> Wrap(const std::vector<Measured>& atoms, int limit, bool wrap) {
    std::vector<Line> lines(1);
    for (const auto& [atom, width] : atoms) {
        if (atom->newline) {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        if (wrap && !line.segments.empty() && line.width + width > limit) {
            // A space that does not fit is dropped and opens no line; the next word that does not
            // fit opens it.
            if (atom->space) {
                continue;
            }
            lines.emplace_back();
        }
        // Looked up again, as adding a line may have moved the others and left `line` dangling.
        Line& target = lines.back();
        // A wrapped line does not begin with a space, nor does one after a new line; the text's
        // first line keeps its leading spaces.
        if (target.segments.empty() && atom->space && lines.size() > 1 && wrap) {
            continue;
        }
        if (!target.segments.empty() && target.segments.back().style == atom->style) {
            target.segments.back().text += atom->text;
        } else {
            target.segments.push_back({atom->text, atom->style, 0, 0});
        }
        target.width += width;
    }
    return lines;
}

// A wrapped paragraph takes as many lines as the box needs, with the words
// spread evenly over them: the narrowest width that needs no more lines, so
// that no word is left alone on the last.
std::vector<Line> Balanced(const std::vector<Measured>& atoms, int boxWidth) {
    std::vector<Line> lines = Wrap(atoms, boxWidth, true);
    bool paragraph =
        std::none_of(atoms.begin(), atoms.end(), [](const Measured& m) { return m.atom->newline; });
    if (lines.size() < 2 || !paragraph) {
        return lines;
    }
    // Halves the range of widths, `high` being one that needs no more lines than the box. Four
    // words of 30 with spaces of 10 in a box of 110 fall three and one; the search ends at 70,
    // where they fall two and two.
    int low = 1, high = boxWidth;
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (Wrap(atoms, middle, true).size() <= lines.size()) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return Wrap(atoms, high, true);
}

std::vector<Line> Layout(SdlFonts& fonts, const std::vector<SdlFonts::Face>& chain,
                         const TextRequest& text) {
    const std::vector<Atom> atoms = Atoms(fonts, chain, text);
    std::vector<Measured> measured;
    measured.reserve(atoms.size());
    for (const Atom& atom : atoms) {
        measured.push_back(
            {&atom, atom.newline ? 0 : Measure(fonts, chain, atom.text, atom.style)});
    }
    std::vector<Line> lines =
        text.wrap ? Balanced(measured, text.boxWidth) : Wrap(measured, text.boxWidth, false);
    int base = std::max(1, static_cast<int>(std::lround(text.fontSize * text.pixelsPerUnit)));
    TTF_Font* baseFont = chain.empty() ? nullptr : fonts.Font(chain[0], base);
    for (Line& line : lines) {
        int x = 0;
        for (Segment& segment : line.segments) {
            segment.x = x;
            // Measured again as a whole, since kerning can make merged atoms wider or narrower
            // than the sum of their widths.
            segment.width = Measure(fonts, chain, segment.text, segment.style);
            x += segment.width;
            TTF_Font* font = fonts.Font(chain[segment.style.face], segment.style.pixels);
            if (font != nullptr) {
                line.height = std::max(line.height, TTF_FontLineSkip(font));
                line.ascent = std::max(line.ascent, TTF_FontAscent(font));
            }
        }
        line.width = x;
        // A line without text, as between two new lines, is as high as one in the text's base
        // size.
        if (line.height == 0 && baseFont != nullptr) {
            line.height = TTF_FontLineSkip(baseFont);
            line.ascent = TTF_FontAscent(baseFont);
        }
        // Line spacing stretches the step to the next line and leaves the ascent alone, so the
        // extra room comes below the text.
        line.height =
            static_cast<int>(std::lround(static_cast<float>(line.height) * text.lineSpacing));
    }
    return lines;
}

// Anchors are numbered row by row, three to a row: 5 is column 2 (right) of row 1 (middle).
int Horizontal(TextAnchor a) {
    return static_cast<int>(a) % 3;
}

int Vertical(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

// Takes over `glyphs` and frees it. Blending, rather than copying, keeps what is already drawn
// under the transparent parts of the glyphs.
void Blit(SDL_Surface* glyphs, SDL_Surface* target, int x, int y) {
    if (glyphs == nullptr) {
        return;
    }
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_Rect at{x, y, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, target, &at);
    SDL_FreeSurface(glyphs);
}

}  // namespace

// The caller owns the surface returned. `box` is left unset when the result is nullptr.
SDL_Surface* SdlText::Render(SdlFonts& fonts, const TextRequest& text, SDL_Rect& box) {
    const auto& chain = fonts.Chain(Text::Language());
    if (chain.empty()) {
        return nullptr;
    }
    std::vector<Line> lines = Layout(fonts, chain, text);
    int total = 0;
    for (const Line& line : lines) {
        total += line.height;
    }
    int outline = static_cast<int>(std::lround(text.outlineWidth * text.pixelsPerUnit));
    int top = Vertical(text.alignment) == 0   ? 0
              : Vertical(text.alignment) == 1 ? (text.boxHeight - total) / 2
                                              : text.boxHeight - total;
    // The surface starts as the box and grows to hold each line with its outline. A centred line
    // of 120 with an outline of 2 in a box of 100 starts at -10, so the surface runs from -12 to
    // 112 and the box lies at 12 in it.
    int minX = 0;
    int maxX = text.boxWidth;
    int y = top;
    for (Line& line : lines) {
        int h = Horizontal(text.alignment);
        line.x = h == 0   ? 0
                 : h == 1 ? (text.boxWidth - line.width) / 2
                          : text.boxWidth - line.width;
        line.y = y;
        y += line.height;
        minX = std::min(minX, line.x - outline);
        maxX = std::max(maxX, line.x + line.width + outline);
    }
    int minY = std::min(0, top - outline);
    int maxY = std::max(text.boxHeight, top + total + outline);
    int width = std::min(maxX - minX, MAX_SURFACE);
    int height = std::min(maxY - minY, MAX_SURFACE);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    box = {-minX, -minY, text.boxWidth, text.boxHeight};
    SDL_Color outlineColor = ToSdl(text.outlineColor);
    // Pass 0 draws the outlines and is skipped without one; pass 1 draws the text. All outlines
    // come first, so that none covers a neighbouring segment's glyphs.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        for (const Line& line : lines) {
            for (const Segment& s : line.segments) {
                TTF_Font* font =
                    fonts.Font(chain[s.style.face], s.style.pixels, pass == 0 ? outline : 0);
                if (font == nullptr) {
                    continue;
                }
                // Taken from the font without outline, as in Layout, so both passes share a
                // baseline. In a line of ascent 30, a segment of ascent 18 starts 12 lower.
                // Outlined glyphs reach further out on every side, hence the shift by `outline` to
                // the left and up.
                int ascent = TTF_FontAscent(fonts.Font(chain[s.style.face], s.style.pixels));
                int x = line.x + s.x - minX - (pass == 0 ? outline : 0);
                int yy = line.y + line.ascent - ascent - minY - (pass == 0 ? outline : 0);
                Blit(TTF_RenderUTF8_Blended(font, s.text.c_str(),
                                            pass == 0 ? outlineColor : s.style.color),
                     surface, x, yy);
            }
        }
    }
    return surface;
}

}  // namespace tabby
