// Microbenchmarks of the manager's own work between engine runs: the
// schedule for 24 robots, the standings refresh, a run's engine command,
// an archive row, the results page's statistics of a large archive and the
// largest save file.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/places.h"
#include "engine/engine.h"
#include "platform/records.h"
#include "qzl/state.h"
#include "results/archive.h"
#include "results/archive_rows.h"
#include "results/page_stats.h"
#include "results/refresh.h"
#include "results/standings.h"
#include "results/held_outputs.h"
#include "run/player.h"
#include "run/schedule.h"
#include "setup/savefile.h"

namespace {
// The tournament record this benchmark plays with.
TournamentState ts;
// The outputs the benchmarks hold, as main holds the program's.
HeldOutputs held;
}  // namespace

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
    Count k = build_schedule(ts.in, ts);
    benchmark::DoNotOptimize(k);
    benchmark::DoNotOptimize(ts.in.data());
  }
}
BENCHMARK(BM_build_schedule)->Unit(benchmark::kMicrosecond);

void BM_stampa(benchmark::State& state) {
  twenty_four_robots();
  ts.c = 99;
  std::FILE* null = std::fopen("/dev/null", "w");
  for (auto _ : state) stampa(null, standings_of(ts), 100, title_line(10626, entry_progress(ts.c, ts.bias, 10626)));
  std::fclose(null);
}
BENCHMARK(BM_stampa)->Unit(benchmark::kMicrosecond);

// The periodic refresh in quiet mode: the results file written in the start
// directory, with the tournament directory held.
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
  // The program holds its two directories by descriptor.
  if (hold_places(ts.dirstring)) {
    state.SkipWithError("the directories cannot be held");
    return;
  }
  Checkpoints checkpoints;
  Sinks outputs = tournament_outputs(checkpoints, ts, held);
  for (auto _ : state) aggiorna(outputs, ts.data, 10626);
  if (chdir("/") != 0) state.SkipWithError("cannot leave the scratch directory");
  std::remove((std::string(top) + "/torneo.sco").c_str());
  rmdir(inner.c_str());
  rmdir(top);
}
BENCHMARK(BM_aggiorna)->Unit(benchmark::kMicrosecond);

// The command of one four-robot run through a launcher, built anew for
// every run: its words, its argument vector and the text shown of it.
void BM_match_command(benchmark::State& state) {
  const engine::MatchLine line{5, false, "-g ", {"srun", "-n1", "--exact"}};
  const std::vector<std::string> robots = {"sniper.r ", "rook.r ", "counter.r ", "rabbit.r "};
  for (auto _ : state) {
    const engine::Command cmd = engine::match_command(line, robots);
    benchmark::DoNotOptimize(engine::argv_of(cmd));
  }
}
BENCHMARK(BM_match_command)->Unit(benchmark::kNanosecond);

// One row of the results archive, as each engine run writes it: the row made
// and appended with one write. The file is emptied back to its header now
// and then, untimed.
void BM_archive_run(benchmark::State& state) {
  twenty_four_robots();
  char dir_template[] = "/tmp/qzl-bench-micro.XXXXXX";
  const char* top = mkdtemp(dir_template);
  if (!top || chdir(top) != 0 || mkdir("torneo", 0777) != 0) {
    state.SkipWithError("no scratch directory");
    return;
  }
  ts.dirstring = "torneo";
  ts.archive = "archive.csv";
  for (int i = 0; i < ts.numrob; ++i)
    if (std::FILE* fp = std::fopen(("torneo/" + ts.srob[i].substr(0, ts.srob[i].size() - 1)).c_str(), "w")) {
      std::fprintf(fp, "main() { drive(%d, 50); }\n", i);
      std::fclose(fp);
    }
  Archive archive;
  RoundSums rounds;
  if (!setup_archive(archive, archive_opening(ts, true, 0), false, true, {ts.in, ts.data, ts.bias, ts.round, rounds},
                     nullptr))
    state.SkipWithError("no archive");
  const long long header = archive.size();
  const signed char entry[4] = {3, 7, 11, 19};
  const std::array<RunResult, 4> results{{{1, 0}, {0, 1}, {0, 0}, {2, 1}}};
  const CommittedRun run{entry, results, 4, LogPlace{123456, 789}, 1, ts.numinc, ts.rep};
  long long rows = 0;
  for (auto _ : state) {
    if (archive.run(run)) state.SkipWithError("archive not written");
    if (++rows % 4096 == 0) {
      state.PauseTiming();
      archive.cut_back(header);
      state.ResumeTiming();
    }
  }
  if (archive.close()) state.SkipWithError("archive not closed");
  std::remove("archive.csv");
  for (int i = 0; i < ts.numrob; ++i) std::remove(("torneo/" + ts.srob[i].substr(0, ts.srob[i].size() - 1)).c_str());
  rmdir("torneo");
  if (chdir("/") != 0) state.SkipWithError("cannot leave the scratch directory");
  rmdir(top);
}
BENCHMARK(BM_archive_run)->Unit(benchmark::kMicrosecond);
// The archive of an X-mode tournament of 24 robots with 94 matches a
// combination: 10,626 combinations, 998,844 runs, each run's robots
// winning or tying as a simple rule of the run's numbers has it.
const std::string& million_runs() {
  static const std::string text = [] {
    std::string t = std::string(kArchiveHeader) + "\r\n";
    long long entry = 0;
    for (int a = 0; a < 24; ++a)
      for (int b = a + 1; b < 24; ++b)
        for (int c = b + 1; c < 24; ++c)
          for (int d = c + 1; d < 24; ++d) {
            ++entry;
            const int robots[4] = {a, b, c, d};
            for (int run = 1; run <= 94; ++run) {
              t += "2026-03-14T09:26:53Z,4,1,94," + std::to_string(entry) + "," + std::to_string(run);
              const int winner = (run * 7 + a + 3 * d) % 5;  // 4: a tie of the first two
              for (int p = 0; p < 4; ++p)
                t += ",r" + std::to_string(robots[p] + 1) + ".r,s," + (winner == p ? "1" : "0") + "," +
                     (winner == 4 && p < 2 ? "1" : "0");
              t += ",,\r\n";
            }
          }
    return t;
  }();
  return text;
}

void million_run_tournament() {
  twenty_four_robots();
  ts.numinc = 1;
  ts.rep = 94;
}

// What the page's statistics cost: the first read of the archive, which
// gathers the rows per combination (later refreshes read only what was
// appended), then the figures the page shows.
void BM_page_archive_read(benchmark::State& state) {
  million_run_tournament();
  const std::string& text = million_runs();
  for (auto _ : state) {
    ArchiveTally tally;
    tally.terms = tournament_terms(ts, std::vector<std::string>(24, "s"));
    read_archive_text(tally, text);
    benchmark::DoNotOptimize(tally.scan.sets.combinations.size());
  }
}
BENCHMARK(BM_page_archive_read)->Unit(benchmark::kMillisecond);

// At every refresh: each robot's cells and each pair's shares from the
// runs gathered, the 24 intervals and the 23 adjacent differences.
void BM_page_stats(benchmark::State& state) {
  million_run_tournament();
  ArchiveTally tally;
  tally.terms = tournament_terms(ts, std::vector<std::string>(24, "s"));
  read_archive_text(tally, million_runs());
  for (auto _ : state) {
    const PageStats stats = tally_stats(tally, standings_of(ts));
    double sum = 0;
    for (int r = 0; r < 24; ++r) sum += interval(stats.robots[r]).high;
    for (int r = 0; r + 1 < 24; ++r) sum += probability_above(difference(stats, r, r + 1));
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_page_stats)->Unit(benchmark::kMillisecond);
}  // namespace

// The resume of the largest tournament: a save file of 25 robots with every
// combination still to play, read from memory.
void BM_read_save_file(benchmark::State& state) {
  std::string text = "0\n25\n1\n";
  for (int i = 0; i < 25; ++i) text += "robots/r" + std::to_string(i + 1) + ".r\n";
  text += "12650\n";
  for (int a = 0; a < 25; ++a)
    for (int b = a + 1; b < 25; ++b)
      for (int c = b + 1; c < 25; ++c)
        for (int d = c + 1; d < 25; ++d)
          for (int robot : {a, b, c, d}) text += std::to_string(robot) + "\n";
  for (int i = 0; i < 76; ++i) text += "0\n";
  for (auto _ : state) {
    ts = TournamentState{};
    ts.in.assign(42505, 0);
    std::FILE* fp = ::fmemopen(text.data(), text.size(), "r");
    Found<Count> k = read_save_file(ts, held.rounds, fp);
    std::fclose(fp);
    if (!k || *k != 12650) state.SkipWithError("the save file was refused");
  }
}
BENCHMARK(BM_read_save_file)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
