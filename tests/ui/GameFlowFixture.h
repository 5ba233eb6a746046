#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/NativeModule.h"
#include "client/RecordingPlatformSide.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "core/NextTip.h"
#include "core/StatParam.h"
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
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FlowGraph.h"
#include "localization/EnglishTexts.h"
#include "localization/LocalizedUtil.h"
#include "platform/PlatformSide.h"
#include "ui/round/GameBoard.h"
#include "ui/round/GameController.h"
#include "ui/scenes/RoundScene.h"

namespace tabby::test {

// The game's scene "Menu" on a 1080 x 1920 headless screen (screen points are
// canvas points), with a platform side that records what the game asks of the
// phone and the statistics events kept.
class GameFlowTest : public ::testing::Test {
protected:
    using Stat = std::pair<std::string, std::vector<StatParam>>;

    GameFlowTest() {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        EventSystem::Reset();
        _previousAudio = AudioDevice::Install(std::make_unique<SilentAudio>());
        auto side = std::make_unique<RecordingPlatformSide>();
        platform = side.get();
        _previousSide = PlatformSide::Install(std::move(side));
        _engine.SetFrontEnd(&_frontEnd);
        RegisterRoundScene();
        // A player who has done the tutorial: the start shows the home board.
        _engine.CreateRoot("Profile")
            ->AddComponent<PublicDataController>()
            ->isFinishTutorial.SetValue(true);
        Scenes::Load("Menu");
        runner.Run(2);
        controller = GameController::Ins();
        game = controller->gameBoard->Game;
        board = controller->gameBoard;
        profile = PublicDataController::Ins();
        config = ConfigController::Ins();
        controller->statTrigger = [this](const std::string& id,
                                         const std::vector<StatParam>& params) {
            stats.emplace_back(id, params);
        };
    }

    ~GameFlowTest() override {
        _engine.SetFrontEnd(nullptr);
        PlatformSide::Install(std::move(_previousSide));
        AudioDevice::Install(std::move(_previousAudio));
        UnloadTexts();
    }

    SilentAudio& audio() { return *SilentAudio::Current(); }

    const std::string& Screen() {
        return controller->GetNode()->GetComponent<FlowGraph>()->Current();
    }

    // The calls the game made of the platform side's operation (by its name).
    std::vector<RecordingPlatformSide::Made> CallsOf(const std::string& operation) const {
        // As the recording platform side names its methods.
        std::string method = std::to_string(NativeModule::funcIdMap().at(operation));
        method.insert(0, 1, 'm');
        return platform->CallsOf(method);
    }
    // The interstitials asked for at `placement`.
    size_t Interstitials(const std::string& placement) const {
        size_t count = 0;
        for (const auto& call : CallsOf("showInterAds")) {
            if (!call.args.empty() && std::get<std::string>(call.args[0]) == placement) {
                ++count;
            }
        }
        return count;
    }

    // The live node at `path` under the canvas.
    Node* Find(const std::string& path) {
        for (Node* root : _engine.Roots()) {
            if (root->Name() == "Canvas") {
                return root->Find(path);
            }
        }
        return nullptr;
    }

    // A press and a release on the node, which must be the topmost there.
    void Tap(const Node* node) {
        ASSERT_TRUE(node != nullptr);
        Vec2 point = Camera::Main().WorldToScreenPoint(node->Position());
        Node* hit = EventSystem::Raycast(point);
        ASSERT_TRUE(hit != nullptr && (hit == node || hit->IsChildOf(node)))
            << node->Name() << " is not on top: " << (hit != nullptr ? hit->Name() : "nothing");
        EventSystem::PointerDown(point);
        runner.Step();
        EventSystem::PointerUp(point);
        runner.Step();
    }
    void Tap(const std::string& path) { Tap(Find(path)); }

    // A key pressed and released, a frame each.
    void Press(int key) {
        Input::KeyDown(key);
        runner.Step();
        Input::KeyUp(key);
        runner.Step();
    }
    // Whether the game asked the platform to quit (the question to leave).
    size_t QuitRequests() const { return CallsOf("quit").size(); }

    bool WaitForMoves() {
        return runner.RunUntil([this] { return game->GetGameState() == GameState::Wait; }, 600);
    }

    // The lowest score of the in-round level.
    int ScoreForLevel(int level) const {
        int score = 0;
        while (config->GetScoreDataByScore(score).level < level) {
            ++score;
        }
        return score;
    }

    // A board one rise from death in a round with no relive left: a column of
    // cats up to row 8 that the next row holds up, and a cat to move.
    void DieNextTurn() {
        Grids& grids = *game->grids;
        grids.Clear();
        for (int y = 0; y <= 8; ++y) {
            grids.blockController->PutBlcoks(grids.GetBlockPrefab(1 + y % 5, 1), {0, y});
        }
        grids.blockController->PutBlcoks(grids.GetBlockPrefab(2, 1), {5, 0});
        game->nextTip->SetConfig({{0, 1}});
        game->Data.ReliveCount = 2;
        SlideLoneCat();
    }

    // Slides the cat at (5, 0) one cell right, as a finger would.
    void SlideLoneCat() {
        Slide({5, 0}, {6, 0});
        runner.Step();
    }

    // Presses `from`, moves to `to` and lets go there, a frame apart; the
    // release is taken in the next frame.
    void Slide(Coord from, Coord to) {
        EventSystem::PointerDown(ScreenOf(from));
        runner.Step();
        EventSystem::PointerMove(ScreenOf(to));
        runner.Step();
        EventSystem::PointerUp(ScreenOf(to));
    }

    Vec2 ScreenOf(Coord cell) const {
        Vec2 local = game->grids->convertor->GetLocalPositionByCoord(cell);
        return Camera::Main().WorldToScreenPoint(game->grids->GetNode()->TransformPoint(local));
    }

private:
    std::unique_ptr<AudioDevice> _previousAudio;
    std::unique_ptr<PlatformSide> _previousSide;
    Engine _engine;
    HeadlessFrontEnd _frontEnd;

protected:
    HeadlessRunner runner{_engine};
    RecordingPlatformSide* platform = nullptr;
    GameController* controller = nullptr;
    Game* game = nullptr;
    GameBoard* board = nullptr;
    PublicDataController* profile = nullptr;
    ConfigController* config = nullptr;
    std::vector<Stat> stats;
};

}  // namespace tabby::test
