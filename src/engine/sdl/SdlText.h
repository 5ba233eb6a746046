#pragma once

#include <SDL.h>

#include "engine/draw/Renderer.h"

namespace tabby {

class SdlFonts;

// Lays out and draws a text block into a new surface. The surface covers the
// box and whatever text overflows it; `box` receives where the box lies in it.
// Returns nullptr when there is nothing to draw.
class SdlText {
public:
    static SDL_Surface* Render(SdlFonts& fonts, const TextRequest& text, SDL_Rect& box);
};

}  // namespace tabby
