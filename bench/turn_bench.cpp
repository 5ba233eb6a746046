// One turn's resolution: from the release to the next frame that takes moves.
#include "BenchRound.h"

#include <deque>
#include <string>

#include "core/BoardRules.h"
#include "core/Planner.h"

namespace tabby::bench {
namespace {

// The two-pass turn through the real round: two falls, two clears (one
// electric), two rising rows and the save, frame by frame. Its game time is
// the turn's animation time; the CPU time is what the frames cost. Each turn
// starts as the first did: score 0, the level bar at level 1 (a score carried
// over would soon level up, and the level-up widget would take the next
// moves) and the same draws for the rising rows; and each must have cleared its two passes and
// raised its two rows, or the benchmark stops: a move that did nothing takes no frame.
void BM_TwoPassTurn(benchmark::State& state) {
    GameSession session("Game", 1, 1080, 1920, FRAME_TIME);
    Game& game = session.GetGame();
    WaitForMoves(session);
    int passes = 0;
    int rows = 0;
    game.passCleared.Add([&passes](const ClearPass&) { ++passes; });
    game.rowRisen.Add([&rows] { ++rows; });
    double gameSeconds = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Clear();
        game.widgetPause->SetActive(false);
        Random::Seed(1);
        LayOutTwoPass(session);
        passes = 0;
        rows = 0;
        Move(session, {2, 1}, {3, 1});
        double start = session.Time();
        std::uint64_t first = session.Frames();
        state.ResumeTiming();
        if (!WaitForMoves(session)) {
            state.SkipWithError("the turn did not settle");
            break;
        }
        gameSeconds += session.Time() - start;
        frames += session.Frames() - first;
        if (passes != 2 || rows != 2) {
            state.SkipWithError(("the turn cleared " + std::to_string(passes) +
                                 " passes and raised " + std::to_string(rows) +
                                 " rows instead of 2 and 2")
                                    .c_str());
            break;
        }
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TwoPassTurn)->Unit(benchmark::kMillisecond);

// The bot's choice of move on a full board: every slide tried on a copy.
// The blocks live outside any scene; the planner only reads their kinds.
void BM_PlannerOnFullBoard(benchmark::State& state) {
    GridStateContainer board;
    BoardRules rules(board);
    std::deque<Block> blocks;
    int n = 0;
    for (int y = 0; y <= 8; ++y) {
        for (auto [x, length] : {std::pair{0, 2}, std::pair{3, 1}, std::pair{5, 3}}) {
            Block& block = blocks.emplace_back();
            block.Type = 1 + n++ % 5;
            block.Length = length;
            rules.Place({x, y}, block);
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Planner::Best(board));
    }
}
BENCHMARK(BM_PlannerOnFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tabby::bench

TABBY_ROUND_BENCHMARK_MAIN()
