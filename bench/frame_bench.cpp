// One frame of a round waiting for a move on a full board: headless (drawn by
// nobody, as `--headless` runs it), through the null renderer (the draw list
// built and walked, as for a window) and drawn offscreen by SDL's software
// renderer, over the backdrop kept from the frame before or with every call
// drawn.
#include <functional>

#include "BenchRound.h"

#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlSystem.h"

namespace tabby::bench {
namespace {

void RunFrames(
    benchmark::State& state, GameSession& session,
    const std::function<void()>& beforeFrame = [] {}) {
    if (!WaitForMoves(session)) {
        state.SkipWithError("the round did not start");
        return;
    }
    FillBoard(session);
    session.Step();
    for (auto _ : state) {
        beforeFrame();
        session.Step();
    }
    if (session.GetGame().GetGameState() != GameState::Wait) {
        state.SkipWithError("the round left Wait");
    }
}

void BM_FrameHeadless(benchmark::State& state) {
    HeadlessFrontEnd undrawn(HeadlessFrontEnd::Drawing::None);
    GameSession session("Game", 1, 1080, 1920, FRAME_TIME, &undrawn);
    RunFrames(state, session);
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_FrameNullRenderer(benchmark::State& state) {
    GameSession session("Game", 1, 1080, 1920, FRAME_TIME);
    RunFrames(state, session);
}
BENCHMARK(BM_FrameNullRenderer)->Unit(benchmark::kMicrosecond);

void BM_FrameOffscreen(benchmark::State& state) {
    auto sdl = SdlSystem::Open(SdlSystem::Use::Offscreen);
    auto offscreen = SdlOffscreen::Open(1080, 1920);
    GameSession session("Game", 1, 1080, 1920, FRAME_TIME, offscreen.get());
    double redrawn = 0;
    RunFrames(state, session,
              [&] { redrawn += static_cast<double>(offscreen->Renderer().RedrawnCalls()); });
    // Of the calls a frame makes, those drawn again (the others are copied).
    state.counters["redrawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameOffscreen)->Unit(benchmark::kMillisecond);

void BM_FrameOffscreenWhole(benchmark::State& state) {
    auto sdl = SdlSystem::Open(SdlSystem::Use::Offscreen);
    auto offscreen = SdlOffscreen::Open(1080, 1920);
    GameSession session("Game", 1, 1080, 1920, FRAME_TIME, offscreen.get());
    RunFrames(state, session, [&] { offscreen->Renderer().ForgetBackdrop(); });
}
BENCHMARK(BM_FrameOffscreenWhole)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tabby::bench

TABBY_ROUND_BENCHMARK_MAIN()
