// Start-up to the first frame that takes a move: the engine, the scene "Game"
// with its tuning tables, profile and in-round screen, and the round's start.
#include "BenchRound.h"

#include "data/Need.h"
#include "data/PublicDataController.h"

namespace tabby::bench {
namespace {

// A new round: the two starting rows rise (0.6 s of game time) before it
// takes moves.
void BM_StartNewRound(benchmark::State& state) {
    for (auto _ : state) {
        GameSession session("Game", 1, 1080, 1920, FRAME_TIME);
        if (!WaitForMoves(session)) {
            state.SkipWithError("the round did not start");
            break;
        }
        state.PauseTiming();
        // The next start must not resume this round.
        Need<PublicDataController>("The start-up benchmark").isFinishGame.SetValue(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartNewRound)->Unit(benchmark::kMillisecond);

// Resuming the saved round of a full board.
void BM_StartSavedRound(benchmark::State& state) {
    {
        GameSession session("Game", 1, 1080, 1920, FRAME_TIME);
        WaitForMoves(session);
        FillBoard(session);
        session.GetGame().UpdateAndSave();
    }
    for (auto _ : state) {
        GameSession session("Game", 1, 1080, 1920, FRAME_TIME);
        if (!WaitForMoves(session) || session.GetGame().GetStartType() != StartType::Recover) {
            state.SkipWithError("the saved round was not resumed");
            break;
        }
    }
}
BENCHMARK(BM_StartSavedRound)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tabby::bench

TABBY_ROUND_BENCHMARK_MAIN()
