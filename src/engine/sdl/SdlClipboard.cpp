/*
 * Passes text to and from the system clipboard through SDL, logging a refused write and reporting
 * it as false.
 */
#include "engine/sdl/SdlClipboard.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace tabby {

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Error(std::string("The clipboard refused the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlClipboard::GetText() const {
    char* text = SDL_GetClipboardText();
    // SDL returns an allocated string, so it is copied before being freed; null reads as empty
    // text.
    std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
}

}  // namespace tabby
