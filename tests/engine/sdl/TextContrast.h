#pragma once

#include <SDL.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/Renderer.h"
#include "engine/sdl/SdlRenderer.h"

namespace tabby {

// How well each text of a frame reads against what is drawn behind it. The frame
// is drawn without its texts; then each text's glyphs are laid on it, and the
// contrast is taken between the text's colour and the pixels under its glyphs.
// Glyphs that reach over a picture's edge (a line wrapped onto an icon) are named.
class TextContrast {
public:
    struct Reading {
        std::string content;
        double ratio = 0;     // the contrast that nine in ten glyph pixels reach
        double required = 0;  // 3 for large outlined titles, 4.5 for the rest
        // A picture whose edge the glyphs cross (an icon a line wrapped onto), or empty.
        std::string crossed;
        // How wide the last line is against the widest: a word left alone on it is
        // a small share. 1 for a text on one line.
        double lastLineShare = 1;
    };

    // Large outlined titles may read at 3:1; any other text at 4.5:1.
    static constexpr float LARGE_TITLE_SIZE = 48;

    TextContrast(int width, int height);
    ~TextContrast();
    TextContrast(const TextContrast&) = delete;
    TextContrast& operator=(const TextContrast&) = delete;

    // Draws the current scene and reads every visible text in it.
    std::vector<Reading> Read();

    // The contrast of two opaque colours, as accessibility guidelines define it.
    static double Ratio(Color a, Color b);

private:
    // Draws everything but the texts, which it keeps.
    class WithoutTexts : public Renderer {
    public:
        explicit WithoutTexts(SdlRenderer& drawer) : _drawer(drawer) {}
        struct Drawn {
            TextRequest request;
            std::array<Vec2, 4> corners;
            // Under a scrim or a panel drawn later: not there to be read.
            bool covered = false;
        };
        struct Picture {
            std::string sprite;
            Vec2 low, high;  // window pixels
            bool covered = false;
        };
        std::vector<Drawn> texts;
        std::vector<Picture> pictures;

        void BeginFrame(int width, int height) override;
        void SetClip(std::optional<Rect> clip) override;
        void DrawSprite(const SpriteRequest& sprite, std::span<const Vertex> triangles) override;
        void DrawTexture(const Texture& texture, std::span<const Vertex> triangles) override;
        void DrawText(const TextRequest& text, const std::array<Vec2, 4>& corners) override;
        void EndFrame() override;

    private:
        // Marks the texts and pictures so far that the triangles' bounds hold whole.
        void Cover(std::span<const Vertex> triangles);
        void Keep(const std::string& sprite, std::span<const Vertex> triangles);

        SdlRenderer& _drawer;
        std::optional<Rect> _clip;
    };

    Reading ReadText(const WithoutTexts::Drawn& text,
                     const std::vector<WithoutTexts::Picture>& pictures);
    Color Behind(int x, int y) const;
    static double LastLineShare(SDL_Surface* glyphs);

    SDL_Surface* _surface;
    SDL_Renderer* _renderer;
    SdlRenderer _drawer;
};

}  // namespace tabby
