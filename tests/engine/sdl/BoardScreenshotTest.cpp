#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "SdlFixture.h"
#include "core/Block.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "engine/scene/Node.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "ui/scenes/BoardTemplates.h"

namespace tabby {
namespace {

class BoardScreenshotTest : public SdlFixture {
protected:
    // At the design size one canvas unit is one pixel, which Shows relies on when it uses node
    // positions as pixel positions.
    BoardScreenshotTest() : SdlFixture(1080, 1920) {}

    // True when some pixel of the block's rectangle is within a few steps of
    // the colour: its coat shows.
    bool Shows(const Block& block, std::uint32_t rgb) const {
        Vec2 centre = block.GetNode()->Position();
        Vec2 half = block.GetNode()->Size() / 2;
        for (int x = static_cast<int>(centre.x - half.x); x < static_cast<int>(centre.x + half.x);
             ++x) {
            // Scene y grows upwards but picture rows count downwards. A block centred at y 500
            // with half height 50 covers rows 1370 to 1469.
            for (int y = static_cast<int>(1920 - centre.y - half.y);
                 y < static_cast<int>(1920 - centre.y + half.y); ++y) {
                std::uint32_t p = offscreen->Pixel(x, y);
                auto near = [](unsigned a, unsigned b) {
                    // Compared as signed numbers, since an unsigned difference below zero would
                    // wrap to a huge value.
                    return std::abs(static_cast<int>(a) - static_cast<int>(b)) <= 6;
                };
                if (near(Red(p), Red(rgb)) && near(Green(p), Green(rgb)) &&
                    near(Blue(p), Blue(rgb))) {
                    return true;
                }
            }
        }
        return false;
    }

    // Every kind and length on one board, longest first, each into the lowest
    // row with room; some carry gems.
    std::vector<Block*> PlaceEveryKind() {
        Node* canvas = Canvas();
        canvas->AddComponent<Image>()->SetColor(Color::Hex(0x4A3F66));
        Grids* grids = BuildBoard(canvas);
        std::vector<std::array<int, 2>> blocks;
        for (int length = 4; length >= 1; --length) {
            for (int type = 1; type <= 6; ++type) {
                blocks.push_back({type, length});
            }
        }
        std::array<int, 10> used{};
        std::vector<Block*> placed;
        for (auto [type, length] : blocks) {
            int row = 0;
            while (used[static_cast<size_t>(row)] + length > 8) {
                ++row;
            }
            Block* block = grids->blockController->PutBlcoks(grids->GetBlockPrefab(type, length),
                                                             {used[static_cast<size_t>(row)], row});
            used[static_cast<size_t>(row)] += length;
            block->SetIsGemBlock(type != 6 && (type + length) % 4 == 0);
            placed.push_back(block);
        }
        return placed;
    }
};

// Every kind and length on one board, some carrying gems: the picture is kept
// as board-screenshot.png in the build folder for a look.
TEST_F(BoardScreenshotTest, EveryBlockKindAndLengthDrawsItsCat) {
    std::vector<Block*> placed = PlaceEveryKind();
    runner.Run(40);
    std::filesystem::path file = std::filesystem::path(TABBY_BINARY_DIR) / "board-screenshot.png";
    offscreen->SavePng(file);
    EXPECT_TRUE(std::filesystem::exists(file));

    const std::array<std::uint32_t, 7> coats{0,        0xF5A644, 0x95ABC4, 0xFFF3E0,
                                             0x3C3944, 0xEBA9CB, 0xFFE04A};
    for (const Block* block : placed) {
        EXPECT_TRUE(Shows(*block, coats[static_cast<size_t>(block->Type)]))
            << "type " << block->Type << " length " << block->Length;
    }
}

// The gems glitter and the cats blink: frames drawn again only where they
// changed show the same pixels as the board drawn whole.
TEST_F(BoardScreenshotTest, AGlitteringBlinkingBoardDrawnInPartsLooksAsDrawnWhole) {
    PlaceEveryKind();
    runner.Step();
    std::size_t whole = offscreen->Renderer().RedrawnCalls();
    std::size_t fewest = whole;
    for (int check = 0; check < 8; ++check) {
        for (int frame = 0; frame < 60; ++frame) {
            runner.Step();
            fewest = std::min(fewest, offscreen->Renderer().RedrawnCalls());
        }
        auto drawn = SdlOffscreen::Open(1080, 1920);
        drawn->Draw();
        int differ = 0;
        for (int y = 0; y < 1920; ++y) {
            for (int x = 0; x < 1080; ++x) {
                differ += offscreen->Pixel(x, y) != drawn->Pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << "after " << (check + 1) << " s";
    }
    EXPECT_LT(fewest, whole / 2) << "every frame was drawn whole";
}

}  // namespace
}  // namespace tabby
