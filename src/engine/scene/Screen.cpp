/*
 * Holds the window size and safe area in file-level state and derives the canvas from them on
 * every call, so nothing needs refreshing after SetSize. Until a safe area is set, the whole
 * window counts as safe.
 */
#include "engine/scene/Screen.h"

#include <algorithm>
#include <optional>

namespace tabby {

namespace {

int g_width = static_cast<int>(Screen::DESIGN_SIZE.x);
int g_height = static_cast<int>(Screen::DESIGN_SIZE.y);
std::optional<Rect> g_safeArea;

}  // namespace

int Screen::Width() {
    return g_width;
}

int Screen::Height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    // At least one pixel each way keeps Scale() above zero, which CanvasSize() divides by.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == g_width && height == g_height) {
        return;
    }
    g_width = width;
    g_height = height;
    Resized().Invoke();
}

float Screen::Scale() {
    // The tighter axis decides: a 540 x 1920 window gives min(0.5, 1) = 0.5, hence a canvas of
    // 1080 x 3840.
    return std::min(static_cast<float>(g_width) / DESIGN_SIZE.x,
                    static_cast<float>(g_height) / DESIGN_SIZE.y);
}

Vec2 Screen::CanvasSize() {
    float scale = Scale();
    return {static_cast<float>(g_width) / scale, static_cast<float>(g_height) / scale};
}

Rect Screen::SafeArea() {
    return g_safeArea.value_or(
        Rect{0, 0, static_cast<float>(g_width), static_cast<float>(g_height)});
}

void Screen::SetSafeArea(Rect area) {
    g_safeArea = area;
}

Event<>& Screen::Resized() {
    static Event<> resized;
    return resized;
}

}  // namespace tabby
