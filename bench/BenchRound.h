#pragma once

#include <benchmark/benchmark.h>

#include "app/GameSession.h"
#include "app/TemporaryDirectory.h"
#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "core/NextTip.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "ui/scenes/RoundScene.h"

// Shared parts of the round's benchmarks: the real scene "Game" on a headless
// 1080 x 1920 screen, boards to lay out and moves made through the pointer.
namespace tabby::bench {

constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr std::uint64_t MAX_FRAMES = 60 * 60;

inline bool WaitForMoves(GameSession& session) {
    Game& game = session.GetGame();
    return session.StepUntil([&] { return game.GetGameState() == GameState::Wait; }, MAX_FRAMES);
}

inline Block* Put(Game& game, int kind, int length, Coord head) {
    return game.grids->blockController->PutBlcoks(game.grids->GetBlockPrefab(kind, length), head);
}

// Rows 0 to 8 each seven cells full (blocks of 3, 2 and 2 cells, every third
// one with a gem): nothing falls or clears, and the worried cat shows.
inline void FillBoard(GameSession& session) {
    Game& game = session.GetGame();
    game.grids->Clear();
    session.Step();
    int n = 0;
    for (int y = 0; y <= 8; ++y) {
        for (auto [x, length] : {std::pair{0, 3}, std::pair{3, 2}, std::pair{5, 2}}) {
            Block* block = Put(game, 1 + n % 5, length, {x, y});
            block->SetIsGemBlock(n % 3 == 0);
            ++n;
        }
    }
}

// The moving of (2, 1) to (3, 1) clears row 0 twice: a fall into the gap, an
// electric strike, a second fall; then the two owed rows rise.
inline void LayOutTwoPass(GameSession& session) {
    Game& game = session.GetGame();
    game.grids->Clear();
    session.Step();
    Put(game, 1, 3, {0, 0});
    Put(game, Block::ELECTRIC_TYPE, 2, {4, 0});
    Put(game, 2, 2, {6, 0});
    Put(game, 3, 2, {0, 1});
    Put(game, 5, 1, {2, 1});
    Put(game, 4, 1, {4, 1});
    Put(game, 3, 2, {6, 1});
    Put(game, 1, 4, {2, 2});
    for (int y = 2; y <= 4; ++y) {
        Put(game, 5, 1, {7, y});
    }
    game.nextTip->SetConfig({{0, 1}});
}

inline Vec2 ScreenOf(Game& game, Coord cell) {
    Vec2 local = game.grids->convertor->GetLocalPositionByCoord(cell);
    return Camera::Main().WorldToScreenPoint(game.grids->GetNode()->TransformPoint(local));
}

// Press, drag over two frames, release: the release is delivered and the
// turn has begun when this returns.
inline void Move(GameSession& session, Coord from, Coord to) {
    Vec2 start = ScreenOf(session.GetGame(), from);
    Vec2 end = ScreenOf(session.GetGame(), to);
    GameSession::Deliver({0, InputRecording::Type::Down, start});
    session.Step();
    GameSession::Deliver({0, InputRecording::Type::Move, Vec2::Lerp(start, end, 0.5f)});
    session.Step();
    GameSession::Deliver({0, InputRecording::Type::Move, end});
    session.Step();
    GameSession::Deliver({0, InputRecording::Type::Up, end});
}

// Benchmarks keep their saves in a data directory of their own.
inline int Main(int argc, char** argv) {
    TemporaryDirectory data;
    Paths::SetDataDir(data.Path());
    Random::Seed(1);
    RegisterRoundScene();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tabby::bench

#define TABBY_ROUND_BENCHMARK_MAIN()           \
    int main(int argc, char** argv) {          \
        return tabby::bench::Main(argc, argv); \
    }
