#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RunCommand.h"
#include "SdlFixture.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "ui/scenes/DemoScene.h"

namespace tabby {
namespace {

const std::string PROGRAM = std::string(TABBY_BINARY_DIR) + "/tabbyrows";

class DemoScreenshotTest : public SdlFixture {
protected:
    DemoScreenshotTest() : SdlFixture(1080, 1920) {}
};

TEST_F(DemoScreenshotTest, TheDemoSceneDrawsOffscreenIntoAPng) {
    RegisterDemoScene();
    Scenes::Load("Demo");
    runner.Run(30);
    std::filesystem::path file = std::filesystem::path(TABBY_BINARY_DIR) / "demo-screenshot.png";
    offscreen->SavePng(file);

    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1080);
    EXPECT_EQ(png->h, 1920);
    SDL_FreeSurface(png);
    // The background colour shows at the top corner, the dark ink of the
    // Chinese line inside the panel: some pixel on that row is dark.
    EXPECT_EQ(offscreen->Pixel(5, 5) & 0xFFFFFF, 0x6D9DC5u);
    bool ink = false;
    for (int x = 100; x < 900 && !ink; ++x) {
        for (int y = 620; y < 680 && !ink; ++y) {
            ink = ((offscreen->Pixel(x, y) >> 16) & 0xFF) < 0x60;
        }
    }
    EXPECT_TRUE(ink);
}

TEST(ProgramTest, ScreenshotsNeedNoDisplayAndAWindowWithoutOneNamesTheWayOut) {
    // In this test process's own data directory, so that parallel runs never share it.
    std::filesystem::path file = std::filesystem::path(std::getenv("TABBY_DATA_DIR")) / "shot.png";
    auto [shotStatus, shotOutput] =
        RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + PROGRAM + " --screenshot " +
                   file.string() + " --frames 2 --lang th");
    EXPECT_EQ(shotStatus, 0) << shotOutput;
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);

    auto [status, output] =
        RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + PROGRAM);
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    EXPECT_NE(output.find("--screenshot"), std::string::npos) << output;

    auto [headlessStatus, headlessOutput] = RunCommand(PROGRAM + " --headless --frames 3");
    EXPECT_EQ(headlessStatus, 0) << headlessOutput;

    // The window path itself, on SDL's dummy drivers.
    auto [windowStatus, windowOutput] =
        RunCommand("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + PROGRAM + " --frames 5");
    EXPECT_EQ(windowStatus, 0) << windowOutput;
}

}  // namespace
}  // namespace tabby
