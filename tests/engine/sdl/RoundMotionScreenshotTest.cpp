#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "core/NextTip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Popup.h"
#include "ui/round/DeathBeat.h"
#include "ui/round/FirstTips.h"
#include "ui/scenes/RoundScene.h"

namespace tabby {
namespace {

// The round's scene drawn by the SDL back end, frame by frame, while the board
// moves. Each test keeps its frames under motion/ in the build folder for a look.
class RoundMotionScreenshotTest : public SdlFixture {
protected:
    RoundMotionScreenshotTest() : SdlFixture(1080, 1920) {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        EventSystem::Reset();
        _audio = AudioDevice::Install(std::make_unique<SilentAudio>());
        RegisterRoundScene();
        // A player who has seen the first-time tips: none lies over the board.
        for (auto tip : {FirstTips::Tip::Tools, FirstTips::Tip::Danger, FirstTips::Tip::Electric,
                         FirstTips::Tip::Gem}) {
            PreferenceStore::Default().SetString(FirstTips::KeyOf(tip), FirstTips::KeyOf(tip));
        }
        Scenes::Load("Game");
        for (Node* root : engine.Roots()) {
            if ((game = root->GetComponentInChildren<Game>()) != nullptr) {
                break;
            }
        }
        grids = game->grids;
        std::filesystem::create_directories(Folder());
    }
    ~RoundMotionScreenshotTest() override { AudioDevice::Install(std::move(_audio)); }

    static std::filesystem::path Folder() {
        return std::filesystem::path(TABBY_BINARY_DIR) / "motion";
    }

    // Waits for the first round to take moves, then empties its board.
    void EmptyBoard() {
        ASSERT_TRUE(
            runner.RunUntil([this] { return game->GetGameState() == GameState::Wait; }, 60 * 10));
        grids->Clear();
        runner.Run(2);
    }
    Block* Put(int type, int length, Coord head) {
        return grids->blockController->PutBlcoks(grids->GetBlockPrefab(type, length), head);
    }
    Vec2 ScreenOf(Coord cell) const {
        Vec2 local = grids->convertor->GetLocalPositionByCoord(cell);
        return Camera::Main().WorldToScreenPoint(grids->GetNode()->TransformPoint(local));
    }
    // Presses, slides and lets go within one frame's input.
    void Slide(Coord from, Coord to) {
        EventSystem::PointerDown(ScreenOf(from));
        runner.Step();
        EventSystem::PointerMove(ScreenOf(to));
        runner.Step();
        EventSystem::PointerUp(ScreenOf(to));
    }
    void Save(const std::string& name) const { offscreen->SavePng(Folder() / (name + ".png")); }

    // The window rows from `top` for `rows` rows, across the board.
    std::vector<std::uint32_t> Band(int top, int rows) const {
        std::vector<std::uint32_t> pixels;
        for (int y = top; y < top + rows; ++y) {
            for (int x = 100; x < 980; ++x) {
                pixels.push_back(offscreen->Pixel(x, y));
            }
        }
        return pixels;
    }
    // The window row of the board's bottom edge.
    int BoardBottomRow() const {
        return static_cast<int>(1920 - grids->GetNode()->WorldCorners()[0].y);
    }

    Game* game = nullptr;
    Grids* grids = nullptr;

private:
    std::unique_ptr<AudioDevice> _audio;
};

TEST_F(RoundMotionScreenshotTest, ARisingRowShowsOnlyInsideTheBoard) {
    EmptyBoard();
    Put(1, 3, {0, 0});
    Put(3, 2, {4, 0});
    Put(4, 1, {7, 0});
    Put(2, 2, {1, 1});
    Put(5, 1, {5, 1});
    game->nextTip->SetConfig({{0, 2}, {3, 4}});
    runner.Run(2);
    int bottom = BoardBottomRow();
    // The frame's margin under the board, where a row that is not clipped
    // would show as it comes up.
    std::vector<std::uint32_t> margin = Band(bottom + 2, 14);
    Slide({7, 0}, {6, 0});
    for (int frame = 0; frame <= 20; ++frame) {
        runner.Step();
        if (frame % 3 == 0) {
            Save("rise-" + std::to_string(frame));
        }
        EXPECT_EQ(Band(bottom + 2, 14), margin) << "frame " << frame;
    }
}

TEST_F(RoundMotionScreenshotTest, StackedCatsFallingAndTheDangerAndTheDeath) {
    EmptyBoard();
    // Stacks on the cats of kind 2, the most numerous: the food tool takes
    // them from under the stacks.
    Put(2, 3, {0, 0});
    Put(2, 2, {3, 0});
    Put(4, 2, {5, 0});
    Put(5, 1, {7, 0});
    Put(3, 3, {0, 1});
    Put(5, 2, {3, 1});
    Put(2, 1, {6, 1});
    Put(1, 2, {1, 2});
    Put(3, 2, {3, 2});
    Put(4, 1, {1, 3});
    game->CheckFood();
    ASSERT_EQ(game->Data.MaxBlockType, 2);
    ASSERT_TRUE(game->UseTool2());
    ASSERT_TRUE(
        runner.RunUntil([this] { return game->GetGameState() == GameState::Drop; }, 60 * 3));
    for (int frame = 0; frame <= 24; ++frame) {
        runner.Step();
        if (frame % 3 == 0) {
            Save("fall-" + std::to_string(frame));
        }
    }
    ASSERT_TRUE(
        runner.RunUntil([this] { return game->GetGameState() == GameState::Wait; }, 60 * 3));

    // A high board: the top rows glow.
    grids->Clear();
    for (int y = 0; y <= 7; ++y) {
        Put(1 + y % 5, 1, {0, y});
        Put(1 + (y + 2) % 5, 2, {3, y});
    }
    Put(2, 1, {6, 0});
    game->CheckCatHead();
    Node* danger = grids->GetNode()->Find("Danger");
    ASSERT_TRUE(danger->ActiveInHierarchy());
    runner.RunFor(0.6);  // the pulse at its brightest
    Save("danger");
    std::uint32_t glow = offscreen->Pixel(900, static_cast<int>(1920 - danger->Position().y));
    game->grids->Clear();
    game->CheckCatHead();
    runner.Step();
    std::uint32_t calm = offscreen->Pixel(900, static_cast<int>(1920 - danger->Position().y));
    EXPECT_GT(Red(glow), Red(calm) + 20);

    // A death: the beat, then the offer.
    for (int y = 0; y <= 8; ++y) {
        Put(1 + y % 5, 1, {0, y});
    }
    Put(2, 1, {5, 0});
    game->nextTip->SetConfig({{0, 1}});
    runner.Run(2);
    std::uint32_t alive = offscreen->Pixel(540, 1000);
    Slide({5, 0}, {6, 0});
    ASSERT_TRUE(
        runner.RunUntil([this] { return game->GetGameState() == GameState::Death; }, 60 * 3));
    for (int frame = 0; frame <= 54; ++frame) {
        runner.Step();
        if (frame % 6 == 0) {
            Save("death-" + std::to_string(frame));
        }
        if (frame == 6) {
            // The flash at its brightest reddens the middle of the board.
            EXPECT_GT(Red(offscreen->Pixel(540, 1000)), Red(alive) + 60);
        }
    }
}

TEST_F(RoundMotionScreenshotTest, ADialogFadesOutWithItsShade) {
    EmptyBoard();
    Put(1, 3, {0, 0});
    runner.Step();
    std::uint32_t bare = offscreen->Pixel(540, 700);
    std::uint32_t board = offscreen->Pixel(40, 1500);
    ASSERT_TRUE(Popup::Show("Pause"));
    runner.RunFor(Popup::ANIMATION_SECONDS + 0.05);
    std::uint32_t shown = offscreen->Pixel(540, 700);
    std::uint32_t shaded = offscreen->Pixel(40, 1500);
    ASSERT_NE(shown, bare);
    ASSERT_LT(Blue(shaded), Blue(board));
    Popup::Hide("Pause");
    for (int frame = 0; frame <= 12; ++frame) {
        runner.Step();
        if (frame % 3 == 0) {
            Save("close-" + std::to_string(frame));
        }
        if (frame == 5) {
            // Halfway: neither the dialog nor the board beneath.
            EXPECT_NE(offscreen->Pixel(540, 700), shown);
            EXPECT_NE(offscreen->Pixel(540, 700), bare);
            EXPECT_GT(Blue(offscreen->Pixel(40, 1500)), Blue(shaded));
            EXPECT_LT(Blue(offscreen->Pixel(40, 1500)), Blue(board));
        }
    }
    EXPECT_EQ(offscreen->Pixel(540, 700), bare);
    EXPECT_EQ(offscreen->Pixel(40, 1500), board);
}

}  // namespace
}  // namespace tabby
