#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sdl/SdlClipboard.h"
#include "engine/sdl/SdlSystem.h"

namespace tabby {
namespace {

TEST(SdlClipboardTest, TextPutOnTheClipboardComesBack) {
    // SDL's dummy video keeps the clipboard itself, so no display is needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto sdl = SdlSystem::Open(SdlSystem::Use::Window);
    SdlClipboard clipboard;
    ASSERT_TRUE(clipboard.SetText("Tabby Rows: https://x.test ✓"));
    EXPECT_EQ(clipboard.GetText(), "Tabby Rows: https://x.test ✓");
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace tabby
