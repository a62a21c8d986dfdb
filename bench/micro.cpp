// Microbenchmarks of the manager's own work between engine runs: the
// schedule for 24 robots and the standings refresh.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/places.h"
#include "qzl/state.h"
#include "results/standings.h"
#include "run/schedule.h"

namespace {
void twenty_four_robots() {
  ts = TournamentState{};
  ts.numrob = 24;
  ts.limrob = 24;
  ts.numinc = 1;
  ts.quiet = 1;
  ts.in.assign(42505, 0);
  for (int i = 0; i < ts.numrob; ++i) {
    ts.rob[i] = "robots/r" + std::to_string(i + 1) + ".r";
    ts.srob[i] = "r" + std::to_string(i + 1) + ".r ";
    ts.data[i] = {400 + i, 100 + 3 * i, 50 - i};
  }
}

void BM_build_schedule(benchmark::State& state) {
  twenty_four_robots();
  for (auto _ : state) {
    Count k = build_schedule();
    benchmark::DoNotOptimize(k);
    benchmark::DoNotOptimize(ts.in.data());
  }
}
BENCHMARK(BM_build_schedule)->Unit(benchmark::kMicrosecond);

void BM_stampa(benchmark::State& state) {
  twenty_four_robots();
  ts.c = 99;
  std::FILE* null = std::fopen("/dev/null", "w");
  for (auto _ : state) stampa(null, 100, 10626);
  std::fclose(null);
}
BENCHMARK(BM_stampa)->Unit(benchmark::kMicrosecond);

// The periodic refresh in quiet mode: up to the start directory, the results
// file written, back into the tournament directory.
void BM_aggiorna(benchmark::State& state) {
  twenty_four_robots();
  ts.c = 99;
  char dir_template[] = "/tmp/qzl-bench-micro.XXXXXX";
  const char* top = mkdtemp(dir_template);
  if (!top) {
    state.SkipWithError("no scratch directory");
    return;
  }
  ts.dirstring = "torneo";
  ts.fileout = "torneo.sco";
  ts.isfileout = 1;
  const std::string inner = std::string(top) + "/torneo";
  if (mkdir(inner.c_str(), 0777) != 0 || chdir(top) != 0) {
    state.SkipWithError("no tournament directory");
    return;
  }
  hold_places();
  enter_tournament_dir();
  for (auto _ : state) aggiorna(10626);
  if (chdir("/") != 0) state.SkipWithError("cannot leave the scratch directory");
  std::remove((std::string(top) + "/torneo.sco").c_str());
  rmdir(inner.c_str());
  rmdir(top);
}
BENCHMARK(BM_aggiorna)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
