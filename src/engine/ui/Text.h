#pragma once

#include <string>

#include "engine/draw/Renderer.h"
#include "engine/ui/Graphic.h"

namespace tabby {

// Draws a string in its node's rectangle: font size in design pixels, colour,
// optional outline, alignment, wrapping at the rectangle's width, "\n" line
// breaks, and the <size=N> and <color=#RRGGBB> tags.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    const std::string& Content() const { return _content; }
    void SetContent(std::string content) { _content = std::move(content); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    // Long lines break at the rectangle's width; otherwise they overflow it.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    // An outline `width` design pixels wide; width 0 draws none.
    void SetOutline(Color color, float width) {
        _outlineColor = color;
        _outlineWidth = width;
    }
    Color OutlineColor() const { return _outlineColor; }
    float OutlineWidth() const { return _outlineWidth; }

    // The language whose fonts draw texts: a language tag ("en", "zh-cn", "ja")
    // or the game's code for it ("zh", "zht", "jp", "kr", "th", ...);
    // glyphs missing from its fonts come from the other languages' fonts.
    static const std::string& Language();
    static void SetLanguage(std::string language);

    void Draw(DrawContext& context) const override;

private:
    std::string _content;
    int _fontSize = 40;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    float _lineSpacing = 1;
    Color _outlineColor = Color::Black();
    float _outlineWidth = 0;
};

}  // namespace tabby
