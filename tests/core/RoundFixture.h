#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "core/NextTip.h"
#include "data/ConfigController.h"
#include "data/PublicDataController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/input/Input.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "ui/scenes/AudioParts.h"
#include "ui/scenes/RoundScene.h"

namespace tabby::test {

// Rows that rise are single electric cells, so that the test's own blocks
// (kinds 1 to 5) and the risen ones are told apart; levels are 100 points wide.
inline const char* const ROUND_CONFIG = R"({
  "game_level": {"Values": [[1, 100], [2, 300], [3, 600], [4, 1000]]},
  "out_level": {"Values": [[1, 10, "gem", 5], [2, 30, "tool2", 1]]},
  "gem_store": {"Values": [["tool1", 40, 1, 1]]},
  "block_type": {"Values": [[1, 0, 1], [2, 0, 1], [3, 0, 1], [4, 0, 1]]},
  "block_attribute": {"Values": [[1, 1, 0], [2, 1, 0], [3, 1, 0], [4, 1, 0]]},
  "row_length": {"Values": [[1, 1, 0, 0, 0, 0, 0, 0, 0], [2, 1, 0, 0, 0, 0, 0, 0, 0],
                            [3, 1, 0, 0, 0, 0, 0, 0, 0], [4, 1, 0, 0, 0, 0, 0, 0, 0]]},
  "block_length": {"Values": [[1, 1, 0, 0, 0], [2, 1, 0, 0, 0], [3, 1, 0, 0, 0], [4, 1, 0, 0, 0]]}
})";

// The block kind of electric blocks.
inline constexpr int ELECTRIC = 6;

// A whole in-round screen on a 1080 x 1920 headless screen, where screen
// points and canvas points coincide. Gestures go through the event system.
class RoundTest : public ::testing::Test {
protected:
    RoundTest() : RoundTest(true) {}

    // Without the popup "Relive", a death reaches the screen only through the
    // round's hooks.
    explicit RoundTest(bool withRelivePopup) {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        EventSystem::Reset();
        _previousAudio = AudioDevice::Install(std::make_unique<SilentAudio>());
        _engine.SetFrontEnd(&_frontEnd);
        Node* data = _engine.CreateRoot("Data");
        data->AddComponent<ConfigController>(ROUND_CONFIG);
        profile = data->AddComponent<PublicDataController>();
        Node* canvas = _engine.CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        Node* area = canvas->AddChild("GameArea");
        area->SetSize(Screen::DESIGN_SIZE);
        BuildAudioManager(nullptr);
        game = BuildRoundScreen(area);
        if (withRelivePopup) {
            BuildRelivePopup(canvas, game);
        }
        grids = game->grids;
    }

    ~RoundTest() override {
        _engine.SetFrontEnd(nullptr);
        AudioDevice::Install(std::move(_previousAudio));
    }

    Grids::BlockController& rules() { return *grids->blockController; }
    SilentAudio& audio() { return *SilentAudio::Current(); }

    // Starts a round and waits until it takes moves; then empties the board so
    // the test can lay out its own.
    void StartEmptyRound() {
        game->StarGame();
        ASSERT_TRUE(RunUntilWait());
        grids->Clear();
        Step();
    }

    Block* Put(int type, int length, Coord head) {
        return rules().PutBlcoks(grids->GetBlockPrefab(type, length), head);
    }

    Vec2 ScreenOf(Coord cell) const {
        Vec2 local = grids->convertor->GetLocalPositionByCoord(cell);
        return Camera::Main().WorldToScreenPoint(grids->GetNode()->TransformPoint(local));
    }

    // Press on `from`, drag in small steps to `to`, release there.
    void Move(Coord from, Coord to) {
        Vec2 start = ScreenOf(from);
        Vec2 end = ScreenOf(to);
        EventSystem::PointerDown(start);
        Step();
        for (int i = 1; i <= 10; ++i) {
            EventSystem::PointerMove(Vec2::Lerp(start, end, static_cast<float>(i) / 10));
            Step();
        }
        EventSystem::PointerUp(end);
        Step();
    }

    bool RunUntilWait(std::uint64_t maxFrames = 60 * 30) {
        return _runner.RunUntil([this] { return game->GetGameState() == GameState::Wait; },
                                maxFrames);
    }

    // Runs until the round takes moves again, after a move left Wait.
    bool FinishTurn() {
        _runner.RunUntil([this] { return game->GetGameState() != GameState::Wait; }, 2);
        return RunUntilWait();
    }

    void Step() { _runner.Step(); }
    void RunFor(double seconds) { _runner.RunFor(seconds); }
    double Now() { return _engine.GetClock().time; }

    // Rows `top` down to 0, one text each: '.' for a free cell, else the kind
    // of the covering block.
    std::vector<std::string> Rows(int top) const { return grids->gridStateContainer.Rows(top); }

    // A board on which moving the block at (2, 1) to (3, 1) fills row 0, and
    // rows 1 and 2 clear in a second pass; rows of one electric cell rise.
    // Returns the block at the head of row 0.
    Block* LayOutTwoPasses() {
        StartEmptyRound();
        Block* first = Put(1, 3, {0, 0});
        Put(ELECTRIC, 2, {4, 0});
        Put(2, 2, {6, 0});
        Put(3, 2, {0, 1});
        Put(5, 1, {2, 1});
        Put(4, 1, {4, 1});
        Put(3, 2, {6, 1});
        Put(1, 4, {2, 2});
        for (int y = 2; y <= 4; ++y) {
            Put(5, 1, {7, y});
        }
        game->nextTip->SetConfig({{0, 1}});
        return first;
    }

    int Count(int type) const {
        int n = 0;
        for (size_t i = 0; i < grids->blockContainer->ChildCount(); ++i) {
            if (const Block* b = grids->blockContainer->Child(i)->GetComponent<Block>();
                b && b->Type == type) {
                ++n;
            }
        }
        return n;
    }

    Game* game = nullptr;
    Grids* grids = nullptr;
    PublicDataController* profile = nullptr;

private:
    Engine _engine;
    HeadlessFrontEnd _frontEnd;
    HeadlessRunner _runner{_engine};
    std::unique_ptr<AudioDevice> _previousAudio;
};

}  // namespace tabby::test
