/*
 * Draws scenes into a memory surface instead of a window. Open creates the surface and a software
 * renderer on it, and the object then owns both. Draw renders the scene into the surface, from
 * which SavePng and Pixel read. SavePng encodes into a string first and then writes the file in
 * one step.
 */
#include "engine/sdl/SdlOffscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

#include "engine/base/AtomicFile.h"
#include "engine/base/SetupError.h"
#include "engine/input/Input.h"
#include "engine/scene/Screen.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/SceneDrawer.h"

namespace tabby {

std::unique_ptr<SdlOffscreen> SdlOffscreen::Open(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        // Copied before the surface is freed, as later SDL calls may replace the error text.
        std::string reason = SDL_GetError();
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        throw SetupError("cannot draw offscreen (" + reason +
                         "); use --headless to run without drawing");
    }
    return std::unique_ptr<SdlOffscreen>(new SdlOffscreen(surface, renderer));
}

SdlOffscreen::SdlOffscreen(SDL_Surface* surface, SDL_Renderer* renderer)
    : _surface(surface),
      _renderer(renderer),
      _drawer(std::make_unique<SdlRenderer>(renderer, surface->format->format)) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Makes the canvas layout match the size of the picture.
    Screen::SetSize(surface->w, surface->h);
}

SdlOffscreen::~SdlOffscreen() {
    // Released in reverse order of creation: the drawer uses the renderer, and the renderer draws
    // into the surface.
    _drawer.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
}

void SdlOffscreen::PollInput() {
    // No events are read here; the input state just moves on to a new frame.
    Input::BeginFrame();
}

void SdlOffscreen::Draw() {
    SceneDrawer::Draw(*_drawer);
    SDL_RenderPresent(_renderer);
}

namespace {

// A write-only SDL stream that keeps what is written in a string: the picture
// then goes to its file through the crash-safe write.
size_t AppendTo(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of objects written, not bytes; returning all of them reports success.
    return count;
}

int CloseStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

Sint64 NoSeek(SDL_RWops* /*stream*/, Sint64 /*offset*/, int /*whence*/) {
    return -1;
}

}  // namespace

void SdlOffscreen::SavePng(const std::filesystem::path& file) const {
    std::string png;
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        throw std::runtime_error("cannot write " + file.string() + ": " + SDL_GetError());
    }
    stream->write = AppendTo;
    stream->close = CloseStream;
    stream->seek = NoSeek;
    stream->hidden.unknown.data1 = &png;
    // The last argument makes SDL_image close the stream when done, which frees it through
    // CloseStream. The string outlives it as a local of this method.
    if (IMG_SavePNG_RW(_surface, stream, 1) != 0) {
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
    }
    if (!AtomicFile::Write(file, png)) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::uint32_t SdlOffscreen::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) {
        // Points outside the picture read as 0, the same value as a fully transparent black pixel.
        return 0;
    }
    // The pitch is in bytes, so rows are stepped as bytes before the cast to 32-bit pixels. With a
    // pitch of 400, row 2 starts at byte 800.
    const auto* row = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace tabby
