// Runs every benchmark side by side, interleaved, and prints one table of
// ratios (medians over the repetitions).
//
// Usage: bench_driver [--reps N] [--tournament-reps N] [--report-mb N]
//                     [--robots N] [--scratch DIR] [--qzl PATH] [--rows 123456]
// The paths of qzl, the engine, the minimal runner and the microbenchmarks
// are compiled in by bench/CMakeLists.txt.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "qzl/state.h"
#include "results/analisi.h"
#include "results/held_outputs.h"
#include "results/outputs.h"
#include "results/match_log.h"

namespace {
// The tournament record this benchmark plays with.
TournamentState ts;
// The outputs the driver holds, as main holds the program's.
HeldOutputs held;
}  // namespace

// POSIX leaves this declaration to the program. run_child passes environ to the child, so what
// setenv changes here, PATH and the BENCH_ variables, reaches the programs under test.
extern char** environ;
namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

struct Options {
  int reps = 7;             // repetitions of the in-process and file rows
  int tournament_reps = 5;  // repetitions of the full tournament row
  int parallel_reps = 3;    // repetitions of each -j row
  long long report_mb = 200;
  int robots = 24;
  std::string scratch;
  std::string qzl = QZL_BENCH_QZL;  // another build of qzl to compare
  std::string rows = "123456";      // the rows to run
};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes the vector by value, so sorting leaves the caller's samples in the order they were
// measured. An even count gives the mean of the two middle values: {3, 1, 2, 10} sorts to {1, 2,
// 3, 10} and yields 2.5. No samples yield 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// std::exit ends the program without returning to main, so neither the table nor the removal of
// the scratch directory at main's end is reached.
[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "bench_driver: %s\n", what.c_str());
  std::exit(1);
}

// What run_child measured. The status is the child's exit code, or 128 plus the signal number if a
// signal ended it, so 0 means success and a kill by signal 9 shows as 137.
struct ChildRun {
  double wall = 0;    // seconds
  double cpu = 0;     // user + system seconds, with the children it waited for
  long maxrss = 0;    // KiB, the child and the children it waited for
  int status = -1;
};

// Starts argv in dir with stdin /dev/null, stdout to out (truncated, or
// appended when append), stderr to err (inherited when null); waits for it.
ChildRun run_child(const std::vector<std::string>& argv, const std::string& dir, const char* out = "/dev/null",
                   bool append = false, const char* err = "/dev/null") {
  // These pointers borrow the characters of argv's strings, which must stay unchanged until the
  // spawn. The cast is there because posix_spawnp takes pointers to non-const char.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::string here = fs::current_path();
  // The child inherits the working directory, so the driver itself moves to dir and goes back
  // after the wait. A relative out such as "L" is therefore created in dir, because the file
  // actions are carried out in the child.
  if (chdir(dir.c_str()) != 0) die("cannot enter " + dir);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0666);
  // There is no O_CREAT here, so err has to name something that exists, as /dev/null does.
  if (err) posix_spawn_file_actions_addopen(&actions, 2, err, O_WRONLY, 0);
  ChildRun run;
  pid_t pid = 0;
  // The clock starts before the spawn, so creating the process counts towards the wall time.
  const auto start = Clock::now();
  // The name is looked up on PATH when it has no slash, as with "cat" and "bash". Failure comes
  // back as the return value, not through errno.
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) die("cannot start " + argv[0]);
  int status = 0;
  struct rusage usage {};
  // A signal may interrupt the wait before the child ends; EINTR means wait again. wait4 is used
  // because it also delivers the resource usage of this one child, where getrusage would add up
  // the children waited for so far.
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) die("wait failed");
  run.wall = seconds_since(start);
  run.maxrss = usage.ru_maxrss;
  run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (chdir(here.c_str()) != 0) die("cannot go back to " + here);
  return run;
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller starts a program that reads it.
void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A start directory with n robot files and a command file of one match per
// combination; returns the robots' engine names.
std::vector<std::string> make_tournament(const fs::path& dir, int n) {
  // Starting from an empty directory keeps archives, logs and results of an earlier tournament out
  // of the new one.
  fs::remove_all(dir);
  fs::create_directories(dir / "robots");
  // The command file holds the number of robots, the matches per combination, then one robot path
  // per line. For n = 4 it reads 4, 1, robots/r1.r and so on to robots/r4.r, while the returned
  // names lack the directory.
  std::string rob = std::to_string(n) + "\n1\n";
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) {
    const std::string name = "r" + std::to_string(i) + ".r";
    write_text(dir / "robots" / name, "main() { while (1) drive(" + std::to_string(i * 15) + ", 50); }\n");
    rob += "robots/" + name + "\n";
    names.push_back(name);
  }
  write_text(dir / "torneo.rob", rob);
  return names;
}

// The number of ways to choose four robots out of n. The cast on the first factor makes the whole
// product 64 bits wide, and the division is exact because four consecutive integers always
// multiply to a multiple of 24. With 24 robots it is 255024 / 24 = 10626, with 10 it is 210, and
// below four it is 0.
long long combinations(int n) { return static_cast<long long>(n) * (n - 1) * (n - 2) * (n - 3) / 24; }

// One printed line, its cells already formatted as text. An empty cell prints as blanks. Some
// record rows put another figure in the target cell, such as the difference per run or a CPU
// ratio.
struct Row {
  std::string what;
  std::string manager;
  std::string baseline;
  std::string ratio;
  std::string target;
  std::string verdict;
};

// The result is cut to 63 characters, which is enough for a number and its unit; longer labels are
// joined as std::string instead. The attribute lets the compiler check the arguments against the
// format.
__attribute__((format(printf, 1, 2))) std::string fmt(const char* format, ...) {
  char text[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Smaller is better and the limit itself passes. A figure where larger is better has to be turned
// round first, as parallel does with its speedup.
std::string verdict(double ratio, double target) { return ratio <= target ? "ok" : "MISSED"; }

// Shared by the benchmark functions, which append to it as they finish. print_table keeps that
// order, so continuation rows with an indented label must directly follow the row they belong to.
std::vector<Row> rows;

// Row 1: a whole quiet tournament against the minimal runner, without and
// with the results archive (-a), the three sides in turn.
void engine_runs(const Options& o, const fs::path& scratch) {
  const fs::path start = scratch / "tournament";
  const fs::path minimal_dir = scratch / "minimal";
  const auto names = make_tournament(start, o.robots);
  fs::remove_all(minimal_dir);
  fs::create_directories(minimal_dir);
  const long long runs = combinations(o.robots);
  // The floor gets the same number of runs as the tournament has combinations, but the same four
  // robot names for the whole batch.
  std::vector<std::string> minimal{QZL_BENCH_MINIMAL, std::to_string(runs), QZL_BENCH_ENGINE, "-l200000", "-m01"};
  for (int i = 0; i < 4; ++i) minimal.push_back(names[static_cast<std::size_t>(i)]);
  const std::vector<std::string> qzl{o.qzl, "-q", "torneo.rob"};
  const std::vector<std::string> archived{o.qzl, "-q", "-a=archive.csv", "torneo.rob"};

  // The ratios are against the floor of the same repetition. The floor goes through the same loop,
  // so its own ratios are 1 and are not printed.
  struct Side {
    std::vector<double> wall, cpu, ratio, cpu_ratio;
  } plain, with_archive, floor;
  std::vector<double> archive_cost, archive_cpu_cost;  // -a against qzl -q, per repetition
  for (int r = 0; r < o.tournament_reps; ++r) {
    double wall[3] = {0, 0, 0}, cpu[3] = {0, 0, 0};
    for (int turn = 0; turn < 3; ++turn) {
      // Side 0 is qzl -q, side 1 adds -a, side 2 is the minimal runner. The start rotates with r:
      // 0 1 2, then 1 2 0, then 2 0 1, so over three repetitions each side runs once in each
      // position and a drift of the machine does not favour one of them.
      const int side = (turn + r) % 3;
      ChildRun run;
      if (side == 2) {
        run = run_child(minimal, minimal_dir);
        if (run.status != 0) die("minimal_runner failed");
      } else {
        // A new archive each time: an old one would credit every combination.
        fs::remove(start / "archive.csv");
        run = run_child(side == 0 ? qzl : archived, start);
        if (run.status != 0) die("qzl failed with status " + std::to_string(run.status));
        // Guards against timing a run that did not archive its matches: at least 300 bytes per run
        // are expected, which for 10626 runs is 3,187,800 bytes.
        if (side == 1 && fs::file_size(start / "archive.csv") < static_cast<std::uintmax_t>(runs) * 300)
          die("the archive misses rows");
      }
      wall[side] = run.wall;
      cpu[side] = run.cpu;
    }
    // This loop has to wait until the three sides have run, because under the rotation the floor
    // may come first, second or last.
    for (int side = 0; side < 3; ++side) {
      Side& s = side == 0 ? plain : side == 1 ? with_archive : floor;
      s.wall.push_back(wall[side]);
      s.cpu.push_back(cpu[side]);
      s.ratio.push_back(wall[side] / wall[2]);
      s.cpu_ratio.push_back(cpu[side] / cpu[2]);
    }
    archive_cost.push_back(wall[1] / wall[0]);
    archive_cpu_cost.push_back(cpu[1] / cpu[0]);
    std::fprintf(stderr, "  tournament %d/%d: qzl %.3f s (cpu %.3f), qzl -a %.3f s (cpu %.3f), minimal %.3f s (cpu %.3f)\n",
                 r + 1, o.tournament_reps, wall[0], cpu[0], wall[1], cpu[1], wall[2], cpu[2]);
  }
  const double bm = median(floor.wall), bcm = median(floor.cpu);
  for (const Side* s : {&plain, &with_archive}) {
    const bool archive = s == &with_archive;
    const double mm = median(s->wall);
    // The ratio is the median of the per-repetition ratios, not the quotient of the two medians
    // printed beside it, so the two can differ slightly.
    rows.push_back({archive ? "   the same with -a (results archive)"
                            : "1. " + std::to_string(runs) + " engine runs, qzl -q vs minimal runner",
                    fmt("%.3f s", mm), fmt("%.3f s", bm), fmt("%.3f", median(s->ratio)), "<= 1.05",
                    verdict(median(s->ratio), 1.05)});
    // Seconds over the runs, times 1e6, gives microseconds per run. A gap of 0.5 s over 10626 runs
    // shows as +47.1 us in the target column, which here carries the manager's surplus over the
    // floor.
    rows.push_back({"   per engine run", fmt("%.1f us", mm / static_cast<double>(runs) * 1e6),
                    fmt("%.1f us", bm / static_cast<double>(runs) * 1e6), "",
                    fmt("%+.1f us", (mm - bm) / static_cast<double>(runs) * 1e6), "manager's own"});
    rows.push_back({"   CPU time, user+sys, engine included", fmt("%.3f s", median(s->cpu)), fmt("%.3f s", bcm),
                    fmt("%.3f", median(s->cpu_ratio)), "", "for the record"});
  }
  rows.push_back({"   -a against qzl -q, wall and CPU time", fmt("%.3f s", median(with_archive.wall)),
                  fmt("%.3f s", median(plain.wall)), fmt("%.3f", median(archive_cost)),
                  fmt("cpu %.3f", median(archive_cpu_cost)), "for the record"});
}

// Row 5: -j=N against -j=1, with an engine that sleeps a fixed time per run
// and with one that keeps a processor busy as long.
void parallel(const Options& o, const fs::path& scratch) {
  const fs::path start = scratch / "parallel";
  // Ten robots give 210 combinations, so at 20 ms per run the engine alone takes about 4.2 s with
  // -j=1.
  const int robots = 10;
  make_tournament(start, robots);
  const long long runs = combinations(robots);
  // sysconf returns -1 if it cannot tell the number of processors; the maximum turns that into one
  // core, so the ideal speedup below never drops under 1.
  const int cores = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  struct Kind {
    const char* name;
    const char* variable;
    double target_share;  // of min(N, cores); 0 for the record only
  };
  for (const Kind& kind : {Kind{"sleeping", "BENCH_SLEEP_MS", 0.9}, Kind{"busy", "BENCH_BURN_MS", 0}}) {
    // The variable reaches the engine through qzl's environment. It is unset at the end of the
    // loop body, as otherwise the busy engine would sleep as well.
    setenv(kind.variable, "20", 1);
    auto timed = [&](int jobs) {
      std::vector<double> t;
      for (int r = 0; r < o.parallel_reps; ++r) {
        ChildRun run = run_child({o.qzl, "-q", "-j=" + std::to_string(jobs), "torneo.rob"}, start);
        if (run.status != 0) die("qzl -j failed with status " + std::to_string(run.status));
        t.push_back(run.wall);
      }
      return median(t);
    };
    // One -j=1 median serves as the baseline for the four job counts that follow.
    const double one = timed(1);
    for (int jobs : {2, 4, 8, 16}) {
      const double t = timed(jobs);
      const double speedup = one / t;
      // More jobs than cores cannot raise the target: with 16 jobs on 8 cores the ideal is 8 and
      // the sleeping engine has to reach 0.9 * 8 = 7.2.
      const double ideal = std::min(jobs, cores);
      const std::string what = std::string(jobs == 2 ? "5. " : "   ") + std::to_string(runs) + " runs of a " +
                               kind.name + " engine (20 ms), -j=" + std::to_string(jobs);
      // verdict expects smaller to be better, so it gets the wanted speedup over the measured one.
      // Against 7.2, a speedup of 7.5 gives 0.96 and passes, while 7.0 gives 1.03 and misses.
      if (kind.target_share > 0)
        rows.push_back({what, fmt("%.3f s", t), fmt("%.3f s", one), fmt("x%.2f", speedup),
                        fmt(">= x%.2f", kind.target_share * ideal), verdict(kind.target_share * ideal / speedup, 1.0)});
      else
        rows.push_back({what, fmt("%.3f s", t), fmt("%.3f s", one), fmt("x%.2f", speedup), "", "for the record"});
    }
    unsetenv(kind.variable);
  }
}

// Row 6: -j=N against the floor with the real engine, whose runs differ in
// length; bench/real_engine.sh builds the engine and times both sides.
void real_engine(const Options& o, const fs::path& scratch) {
  const fs::path out = scratch / "real.txt";
  // The null err leaves the script's stderr connected to the driver's, so its messages stay
  // visible; stdout goes to the file parsed below.
  ChildRun run = run_child({"bash", QZL_BENCH_REAL, o.qzl, QZL_BENCH_STAND_INS, (scratch / "real").string()},
                           scratch.string(), out.c_str(), false, nullptr);
  if (run.status != 0) die("bench/real_engine.sh failed");
  std::ifstream in(out);
  bool first = true;
  for (std::string line; std::getline(in, line);) {
    // A skipped benchmark becomes a row with the reason as its verdict, not a failure. The 6 is
    // the length of the prefix.
    if (line.starts_with("skip: ")) {
      rows.push_back({"6. real engine, -j=N vs xargs -P N", "", "", "", "", "skipped: " + line.substr(6)});
      continue;
    }
    std::istringstream words(line);
    int jobs = 0;
    double floor = 0, qzl = 0;
    // A result line holds the job count, the floor's seconds and qzl's seconds, in that order. A
    // floor of zero is refused because it is the divisor of the ratio.
    if (!(words >> jobs >> floor >> qzl) || floor <= 0) die("bench/real_engine.sh printed: " + line);
    const std::string n = std::to_string(jobs);
    rows.push_back({std::string(first ? "6. " : "   ") + "210 runs of the real engine, -j=" + n + " vs xargs -P " + n,
                    fmt("%.3f s", qzl), fmt("%.3f s", floor), fmt("%.3f", qzl / floor), "<= 1.10",
                    verdict(qzl / floor, 1.10)});
    first = false;
  }
}

// The analisi state for one four-robot entry whose robots are names 0..3.
void report_state(const std::vector<std::string>& names) {
  // Assigning a fresh record drops whatever an earlier use left in the shared ts, before the
  // fields for this one entry are set.
  ts = TournamentState{};
  ts.numrob = 4;
  ts.numinc = 1;
  ts.quiet = 1;
  ts.in = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) ts.srob[i] = names[static_cast<std::size_t>(i)] + " ";
}

// The baseline for analisi: it reads the whole report in 64 KiB blocks and only adds up the
// lengths. The buffer is static, so it is allocated by the warm-up call and not within a timed
// repetition. L is opened relative to the working directory, which reports has set.
double time_fread_loop() {
  static std::vector<char> buf(64 * 1024);
  const auto start = Clock::now();
  std::FILE* fp = std::fopen("L", "rb");
  if (!fp) die("cannot open L");
  std::size_t total = 0;
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), fp)) > 0;) total += n;
  std::fclose(fp);
  const double t = seconds_since(start);
  if (total == 0) die("empty L");
  return t;
}

// Times one parse of L. A null log measures parsing alone, otherwise the report is also logged to
// the given stream. The state, the held log and the sinks are set up before the clock starts.
double time_analisi(std::FILE* log) {
  ts.log = log ? LogMode::fresh : LogMode::none;
  held.log.hold(ts.dirstring + ".log", log);
  Sinks outputs;
  outputs.add(archive_sink(ts, held.archive, held.page));
  const auto start = Clock::now();
  if (analisi(ts, ts.data, held, outputs, 0, "L", ts.in.data())) die("analisi rejected the report");
  const double t = seconds_since(start);
  // Gives up the log handle after each call, because reports passes the same stream again in the
  // next repetition and closes it itself at the end.
  held.log.release();
  return t;
}

double time_append_report(const char* log_name) {
  // Mode "wb" empties the log, so each repetition writes one full copy. Creating it lies outside
  // the timed part, while opening and closing L lies inside.
  std::FILE* log = std::fopen(log_name, "wb");
  if (!log) die("cannot create the log");
  const auto start = Clock::now();
  int fd = ::open("L", O_RDONLY);
  if (fd < 0) die("cannot open L");
  static std::vector<char> block;  // kept across runs, as the log keeps its own
  LogCopy copied = append_report(fd, log, block);
  ::close(fd);
  const double t = seconds_since(start);
  std::fclose(log);
  if (copied != LogCopy::ok) die("append_report failed");
  return t;
}

double time_cat(const fs::path& dir, const char* log_name) {
  // run_child opens the log for appending, to match cat L >> log, so the previous copy has to be
  // emptied here first. ENOENT is fine: in the first repetition the log does not exist yet and the
  // child creates it.
  if (::truncate((dir / log_name).c_str(), 0) != 0 && errno != ENOENT) die("cannot empty the log");
  ChildRun run = run_child({"cat", "L"}, dir, log_name, true);
  if (run.status != 0) die("cat failed");
  return run.wall;
}

// Rows 2 and 3: a large report parsed and copied to the log.
void reports(const Options& o, const fs::path& scratch) {
  const fs::path dir = scratch / "report";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<std::string> names{"r1.r", "r2.r", "r3.r", "r4.r"};
  // Megabytes are decimal here: the default of 200 asks the engine for 200,000,000 bytes. The
  // variable is unset once L is written, so later engines do not inherit it.
  const std::string bytes = std::to_string(o.report_mb * 1000 * 1000);
  setenv("BENCH_REPORT_BYTES", bytes.c_str(), 1);
  std::vector<std::string> engine{QZL_BENCH_ENGINE, "-l200000", "-m01"};
  engine.insert(engine.end(), names.begin(), names.end());
  if (run_child(engine, dir, "L").status != 0) die("the engine failed");
  unsetenv("BENCH_REPORT_BYTES");
  const double size_mb = static_cast<double>(fs::file_size(dir / "L")) / 1e6;

  const std::string here = fs::current_path();
  // The timing functions open L and the logs by bare name, so the driver stays in this directory
  // for the whole loop. run_child returns to it after each cat.
  if (chdir(dir.c_str()) != 0) die("cannot enter " + dir.string());
  report_state(names);
  std::FILE* null_log = std::fopen("/dev/null", "wb");
  std::vector<double> plain, bare, logged, copy, cat;
  time_fread_loop();  // warm the page cache
  for (int r = 0; r < o.reps; ++r) {
    // Alternate the order so that neither side always runs first.
    if (r % 2 == 0) {
      plain.push_back(time_fread_loop());
      bare.push_back(time_analisi(nullptr));
      logged.push_back(time_analisi(null_log));
      copy.push_back(time_append_report("qzl.log"));
      cat.push_back(time_cat(dir, "cat.log"));
    } else {
      cat.push_back(time_cat(dir, "cat.log"));
      copy.push_back(time_append_report("qzl.log"));
      logged.push_back(time_analisi(null_log));
      bare.push_back(time_analisi(nullptr));
      plain.push_back(time_fread_loop());
    }
  }
  std::fclose(null_log);
  // Comparing the sizes makes sure that both sides really copied the whole report. The logs are
  // emptied before each copy, so this looks at the last repetition's output.
  if (fs::file_size("qzl.log") != fs::file_size("L") || fs::file_size("cat.log") != fs::file_size("L"))
    die("a log copy is not the size of the report");
  fs::remove("qzl.log");
  fs::remove("cat.log");
  if (chdir(here.c_str()) != 0) die("cannot go back");

  // These rows divide one median by another, where engine_runs takes the median of paired ratios.
  const double p = median(plain), b = median(bare), l = median(logged), c = median(copy), k = median(cat);
  const std::string size = fmt("%.0f MB", size_mb);
  rows.push_back({"2. analisi, " + size + " report, no log, vs fread loop", fmt("%.3f ms", b * 1e3),
                  fmt("%.3f ms", p * 1e3), fmt("%.4f", b / p), "<= 1.5", verdict(b / p, 1.5)});
  rows.push_back({"   analisi, " + size + " report, log to /dev/null", fmt("%.3f ms", l * 1e3),
                  fmt("%.3f ms", p * 1e3), fmt("%.3f", l / p), "<= 1.5", verdict(l / p, 1.5)});
  rows.push_back({"3. log copy (append_report) vs cat L >> log", fmt("%.3f ms", c * 1e3), fmt("%.3f ms", k * 1e3),
                  fmt("%.3f", c / k), "<= 1.5", verdict(c / k, 1.5)});
}

// Row 2, memory: qzl's peak resident set in a quiet, logged tournament of
// one engine run, with a large and with a 1 KB report.
void memory(const Options& o, const fs::path& scratch) {
  const fs::path start = scratch / "memory";
  const std::vector<std::string> qzl{o.qzl, "-q", "-t", "torneo.rob"};
  // Returns the highest peak in KiB over three runs. Four robots give a single combination and so
  // one engine run. The directory is removed afterwards, which frees the space of the large log
  // before the next measurement.
  auto peak = [&](long long bytes) {
    make_tournament(start, 4);
    setenv("BENCH_REPORT_BYTES", std::to_string(bytes).c_str(), 1);
    long rss = 0;
    for (int r = 0; r < 3; ++r) {
      ChildRun run = run_child(qzl, start);
      if (run.status != 0) die("qzl -t failed with status " + std::to_string(run.status));
      // A peak counts only if the report really passed through to the log, so the log must be at
      // least as long as the report.
      if (static_cast<long long>(fs::file_size(start / "torneo.log")) < bytes) die("the log misses the report");
      rss = std::max(rss, run.maxrss);
    }
    unsetenv("BENCH_REPORT_BYTES");
    fs::remove_all(start);
    return rss;
  };
  const long big = peak(o.report_mb * 1000 * 1000);
  const long small = peak(1000);
  // The verdict rests on the absolute peak with the large report, not on the ratio shown beside
  // it. The limit is strict: 8192 KiB already misses.
  rows.push_back({"2. peak RSS of qzl -q -t, " + std::to_string(o.report_mb) + " MB vs 1 KB report",
                  fmt("%.2f MiB", static_cast<double>(big) / 1024), fmt("%.2f MiB", static_cast<double>(small) / 1024),
                  fmt("%.3f", static_cast<double>(big) / static_cast<double>(small)), "< 8 MiB",
                  big < 8 * 1024 ? "ok" : "MISSED"});
}

// Row 4: the Google Benchmark microbenchmarks, medians of 5 repetitions.
void micro(const fs::path& scratch) {
  const fs::path csv = scratch / "micro.csv";
  ChildRun run = run_child({QZL_BENCH_MICRO, "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                            "--benchmark_format=csv"},
                           scratch.string(), csv.c_str());
  if (run.status != 0) die("bench_micro failed");
  std::ifstream in(csv);
  // Maps benchmark names to row labels and also acts as a filter: a benchmark without an entry
  // here gets no row.
  std::map<std::string, std::string> label{{"BM_build_schedule", "4. build_schedule, 24 robots"},
                                           {"BM_stampa", "4. stampa, 24 robots, to /dev/null"},
                                           {"BM_aggiorna", "4. aggiorna, quiet, results file"},
                                           {"BM_match_command", "4. match_command, four robots, a launcher"},
                                           {"BM_archive_run", "4. archive_run, one row of -a"},
                                           {"BM_page_archive_read", "4. page: first read of 998,844 archived runs, 24 robots"},
                                           {"BM_page_stats", "4. page: statistics of 998,844 archived runs, 24 robots"}};
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    // A plain split at commas is enough for the columns used: name first, real time third, its
    // unit fifth. Shorter lines are skipped before those indexes are read.
    for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
    if (f.size() < 5) continue;
    std::string name = f[0];
    // The names come quoted and with the aggregate's suffix: "BM_stampa_median" loses its quotes,
    // then _median, and is looked up as BM_stampa. Mean and deviation lines, and the header, fail
    // the suffix test.
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    const std::string suffix = "_median";
    if (!name.ends_with(suffix)) continue;
    name.resize(name.size() - suffix.size());
    // Tested with count first, because label[name] would insert an empty label for an unknown
    // name.
    if (!label.count(name)) continue;
    rows.push_back({label[name], fmt("%.2f %s", std::atof(f[2].c_str()), f[4].c_str()), "", "", "", "for the record"});
  }
  fs::remove(csv);
}

void print_table() {
  // Widths of the five padded columns, found in a first pass over the heading and the rows. The
  // verdict comes last and needs no width.
  std::size_t w[5] = {0, 0, 0, 0, 0};
  const Row head{"Benchmark", "qzl", "baseline", "ratio", "target", ""};
  auto widen = [&](const Row& r) {
    const std::string* cells[5] = {&r.what, &r.manager, &r.baseline, &r.ratio, &r.target};
    for (int i = 0; i < 5; ++i) w[i] = std::max(w[i], cells[i]->size());
  };
  widen(head);
  for (const auto& r : rows) widen(r);
  auto line = [&](const Row& r) {
    std::printf("%-*s  %*s  %*s  %*s  %*s  %s\n", static_cast<int>(w[0]), r.what.c_str(), static_cast<int>(w[1]),
                r.manager.c_str(), static_cast<int>(w[2]), r.baseline.c_str(), static_cast<int>(w[3]),
                r.ratio.c_str(), static_cast<int>(w[4]), r.target.c_str(), r.verdict.c_str());
  };
  line(head);
  // The rule spans the five columns, 10 characters for the five gaps of two spaces, and 14 for the
  // verdict, the length of "for the record".
  std::printf("%s\n", std::string(w[0] + w[1] + w[2] + w[3] + w[4] + 10 + 14, '-').c_str());
  for (const auto& r : rows) line(r);
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    // atoi yields 0 for text that is not a number, and the lower bounds turn that into a usable
    // value. At least one repetition is needed for a median, and at least four robots for a
    // combination.
    if (key == "--reps") o.reps = std::max(1, std::atoi(value));
    else if (key == "--tournament-reps") o.tournament_reps = std::max(1, std::atoi(value));
    else if (key == "--parallel-reps") o.parallel_reps = std::max(1, std::atoi(value));
    else if (key == "--report-mb") o.report_mb = std::max(1LL, std::atoll(value));
    else if (key == "--robots") o.robots = std::clamp(std::atoi(value), 4, 24);
    else if (key == "--scratch") o.scratch = value;
    else if (key == "--qzl") o.qzl = value;
    else if (key == "--rows") o.rows = value;
    else die("unknown option " + key);
  }
  // The trivial engine comes first on PATH, as a user's crobots would.
  const std::string engine_dir = fs::path(QZL_BENCH_ENGINE).parent_path();
  const char* path = std::getenv("PATH");
  // This must happen before the first child starts, since children take PATH from this
  // environment. The old value is kept behind the engine's directory so that cat and bash are
  // still found.
  setenv("PATH", (engine_dir + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);

  // The process id keeps the default directories of drivers running at the same time apart.
  fs::path scratch = o.scratch.empty() ? fs::temp_directory_path() / ("qzl-bench." + std::to_string(getpid()))
                                       : fs::path(o.scratch);
  fs::create_directories(scratch);
  // run_child changes directory, so a relative scratch path would point elsewhere once inside.
  // canonical makes it absolute and needs the directory to exist, hence the creation just before.
  scratch = fs::canonical(scratch);

  auto wanted = [&](char row) { return o.rows.find(row) != std::string::npos; };
  if (wanted('1')) {
    std::fprintf(stderr, "row 1: %d tournaments of %lld engine runs each side...\n", o.tournament_reps,
                 combinations(o.robots));
    engine_runs(o, scratch);
  }
  // Rows 2 and 3 share one report and one timing loop, so asking for either produces both, along
  // with the memory row.
  if (wanted('2') || wanted('3')) {
    std::fprintf(stderr, "rows 2-3: %lld MB report, %d repetitions...\n", o.report_mb, o.reps);
    reports(o, scratch);
    std::fprintf(stderr, "row 2: peak memory...\n");
    memory(o, scratch);
  }
  if (wanted('4')) {
    std::fprintf(stderr, "row 4: microbenchmarks...\n");
    micro(scratch);
  }
  if (wanted('5')) {
    std::fprintf(stderr, "row 5: parallel engine runs...\n");
    parallel(o, scratch);
  }
  if (wanted('6')) {
    std::fprintf(stderr, "row 6: the real engine in parallel, best of two...\n");
    real_engine(o, scratch);
  }
  // A directory named with --scratch is kept for inspection; the temporary one is removed.
  if (o.scratch.empty()) fs::remove_all(scratch);
  // Progress goes to stderr and the table to stdout, so the table can be redirected on its own.
  std::printf("\n");
  print_table();
  return 0;
}
