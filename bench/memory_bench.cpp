// Peak memory of a played round: one whole bot round (three deaths, two
// relives) in the real scene, with the process's peak resident size before
// and after it.
#include <sys/resource.h>

#include <sstream>

#include "BenchRound.h"
#include "app/HeadlessPlay.h"

namespace tabby::bench {
namespace {

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_BotRoundPeakMemory(benchmark::State& state) {
    double before = PeakMiB();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        std::ostringstream out;
        HeadlessPlay::RunBot({.rounds = 1, .seed = seed++, .fast = true, .record = std::nullopt},
                             out);
        benchmark::DoNotOptimize(out.str());
    }
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["before_MiB"] = before;
}
BENCHMARK(BM_BotRoundPeakMemory)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
}  // namespace tabby::bench

TABBY_ROUND_BENCHMARK_MAIN()
