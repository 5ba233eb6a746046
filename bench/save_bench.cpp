// The save after a turn: the block numbering and the record "game_data"
// written to the save store, for a full board.
#include "BenchRound.h"

namespace tabby::bench {
namespace {

void BM_SaveFullBoard(benchmark::State& state) {
    GameSession session("Game", 1, 1080, 1920, FRAME_TIME);
    WaitForMoves(session);
    FillBoard(session);
    for (auto _ : state) {
        session.GetGame().UpdateAndSave();
    }
}
BENCHMARK(BM_SaveFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tabby::bench

TABBY_ROUND_BENCHMARK_MAIN()
