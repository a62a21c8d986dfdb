// What each configuration costs per engine run against the floor, at 8, 16
// and 24 robots; the bytes qzl writes per run, file by file; the archive's
// start-up against a C loop; the bytes a tournament of slow runs writes.
//
// Usage: bench_costs [--reps N] [--rows ABCD] [--robots LIST] [--qzl PATH]
//                    [--scratch DIR] [--archive-rows LIST] [--slow-robots N]
// See bench/README.md, "Costs".
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/measure.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {
struct Options {
  int reps = 3;
  std::string rows = "ABCD";
  std::vector<int> robots{8, 16, 24};
  std::vector<long long> archive_rows{10626, 106260, 998844};
  int slow_robots = 8;
  int jobs = 15;
  int sleep_ms = 10;  // of each run of the -j rows' engine
  std::string qzl = QZL_BENCH_QZL;
  std::string scratch;
  std::string configs;  // names, comma-separated; empty: all
};

// A configuration: switches and option lines of the command file.
struct Config {
  const char* name;
  std::vector<std::string> switches;
  std::vector<std::string> lines;
};

const std::vector<Config> kConfigs{
    {"defaults", {}, {}},
    {"-k=0", {"-k=0"}, {}},
    {"M=1", {}, {"M=1"}},
    {"-a", {"-a=archive.csv"}, {}},
    {"-g", {"-g=page.html"}, {}},
    {"T", {}, {"T"}},
    {"all: M=1 -a -g T", {"-a=archive.csv", "-g=page.html"}, {"M=1", "T"}},
};

std::vector<std::string> qzl_command(const Options& o, const Config& c, int jobs) {
  std::vector<std::string> argv{o.qzl, "-q"};
  argv.insert(argv.end(), c.switches.begin(), c.switches.end());
  if (jobs > 1) argv.push_back("-j=" + std::to_string(jobs));
  argv.push_back("torneo.rob");
  return argv;
}

// Removes what the last tournament left: archive, page, log, results.
void clean(const fs::path& start) {
  for (const char* name : {"archive.csv", "page.html", "torneo.log", "torneo.sco", "torneo.dat"})
    fs::remove(start / name);
}

struct Side {
  std::vector<double> cpu, own, wall;
  std::vector<long long> wchar;
};

struct Pair {
  Side qzl, floor;
  std::vector<double> cpu_ratio, wall_ratio;
};

// One repetition of qzl against the floor; the order alternates.
void one_rep(Pair& p, int rep, const std::vector<std::string>& qzl, const fs::path& start,
             const std::vector<std::string>& floor, const fs::path& floor_dir) {
  Measured m[2];
  for (int turn = 0; turn < 2; ++turn) {
    const int side = (turn + rep) % 2;
    if (side == 0) {
      clean(start);
      m[0] = measure(qzl, start.string());
      if (m[0].status != 0) die("qzl failed with status " + std::to_string(m[0].status));
    } else {
      m[1] = measure(floor, floor_dir.string());
      if (m[1].status != 0) die("minimal_runner failed");
    }
  }
  for (int side = 0; side < 2; ++side) {
    Side& s = side == 0 ? p.qzl : p.floor;
    s.cpu.push_back(m[side].cpu);
    s.own.push_back(m[side].own);
    s.wall.push_back(m[side].wall);
    s.wchar.push_back(m[side].wchar);
  }
  p.cpu_ratio.push_back(m[0].cpu / m[1].cpu);
  p.wall_ratio.push_back(m[0].wall / m[1].wall);
}

std::vector<std::string> floor_command(int robots, int jobs, const std::vector<std::string>& names) {
  std::vector<std::string> argv{QZL_BENCH_MINIMAL};
  if (jobs > 1) argv.insert(argv.end(), {"-j", std::to_string(jobs)});
  argv.insert(argv.end(), {std::to_string(combinations(robots)), QZL_BENCH_ENGINE, "-l200000", "-m01"});
  argv.insert(argv.end(), names.begin(), names.begin() + 4);
  return argv;
}

// Rows A and B: every configuration at each size, sequential (A) or at
// -j (B, 24 robots, an engine that sleeps so that the slots matter).
void configurations(const Options& o, const fs::path& scratch, bool parallel) {
  const std::vector<int> sizes = parallel ? std::vector<int>{o.robots.back()} : o.robots;
  const int jobs = parallel ? o.jobs : 1;
  if (parallel) setenv("BENCH_SLEEP_MS", std::to_string(o.sleep_ms).c_str(), 1);
  for (int robots : sizes) {
    const long long runs = combinations(robots);
    for (const Config& c : kConfigs) {
      if (!o.configs.empty() && ("," + o.configs + ",").find("," + std::string(c.name) + ",") == std::string::npos)
        continue;
      const fs::path start = scratch / "config";
      const auto names = make_tournament(start, robots, c.lines);
      const fs::path floor_dir = scratch / "floor";
      fs::remove_all(floor_dir);
      fs::create_directories(floor_dir);
      const auto qzl = qzl_command(o, c, jobs);
      const auto floor = floor_command(robots, jobs, names);
      Pair p;
      for (int r = 0; r < o.reps; ++r) one_rep(p, r, qzl, start, floor, floor_dir);
      const double n = static_cast<double>(runs);
      // The engine writes the same bytes for either side: every robot name
      // has the same length.
      const double bytes = static_cast<double>(median_ll(p.qzl.wchar) - median_ll(p.floor.wchar)) / n;
      std::fprintf(stderr, "  %s %d robots %s: cpu x%.3f wall x%.3f\n", parallel ? "-j" : "seq", robots, c.name,
                   median(p.cpu_ratio), median(p.wall_ratio));
      Row row{parallel ? "B" : "A",
              std::to_string(robots) + " robots, " + std::to_string(runs) + " runs" + (parallel ? ", -j=" + std::to_string(jobs) : ""),
              c.name,
              fmt("%.3f", median(p.cpu_ratio)),
              fmt("%.3f", median(p.wall_ratio)),
              fmt("%.1f", median(p.qzl.own) / n * 1e6),
              fmt("%.1f", median(p.floor.own) / n * 1e6),
              fmt("%.0f", bytes), ""};
      if (!parallel) row.extra = bytes_by_file(qzl, start, runs);
      table.push_back(row);
    }
  }
  if (parallel) unsetenv("BENCH_SLEEP_MS");
}

// Row C: start-up from an archive that credits every combination, against
// the C loop that reads, splits and matches the same rows.
void archive_startup(const Options& o, const fs::path& scratch) {
  const fs::path start = scratch / "archive";
  for (long long rows : o.archive_rows) {
    ArchivePlan plan = archive_plan(rows);
    const auto names = make_tournament(start, 24, {});
    const std::vector<std::string> sources = write_archive(start, names, plan);
    std::vector<std::string> floor{QZL_BENCH_ARCHIVE_FLOOR, (start / "archive.csv").string(),
                                   std::to_string(plan.x ? plan.matches : 1)};
    for (std::size_t r = 0; r < names.size(); ++r) floor.insert(floor.end(), {names[r], sources[r]});
    std::vector<std::string> qzl{o.qzl, "-q", "-a=archive.csv", "-m=" + std::to_string(plan.matches)};
    if (plan.x) qzl.push_back("-x");
    for (const bool page : {false, true}) {
      std::vector<std::string> argv = qzl;
      if (page) argv.push_back("-g=page.html");
      argv.push_back("torneo.rob");
      std::vector<double> q, f, ratio;
      long q_rss = 0, f_rss = 0;
      for (int r = 0; r < o.reps; ++r) {
        fs::remove(start / "torneo.sco");
        fs::remove(start / "page.html");
        Measured a = measure(argv, start.string()), b = measure(floor, start.string());
        if (a.status != 0) die("qzl failed on the archive with status " + std::to_string(a.status));
        if (b.status != 0) die("archive_floor failed");
        q.push_back(a.cpu);
        f.push_back(b.cpu);
        ratio.push_back(a.cpu / b.cpu);
        q_rss = std::max(q_rss, a.maxrss);
        f_rss = std::max(f_rss, b.maxrss);
      }
      table.push_back({"C", fmt("%lld rows, %.0f MB", plan.rows, static_cast<double>(plan.bytes) / 1e6),
                       page ? "-a -g" : "-a", fmt("%.3f", median(ratio)), "",
                       fmt("%.0f ms", median(q) * 1e3), fmt("%.0f ms", median(f) * 1e3), "",
                       fmt("RSS %.1f MiB (floor %.1f MiB)", static_cast<double>(q_rss) / 1024,
                           static_cast<double>(f_rss) / 1024)});
    }
  }
  fs::remove_all(start);
}

// Row D: runs of a second, so that the one-second checkpoint follows every
// combination: the bytes of one tournament, file by file.
void slow_runs(const Options& o, const fs::path& scratch) {
  setenv("BENCH_SLEEP_MS", "1000", 1);
  const fs::path start = scratch / "slow";
  for (const Config& c : {kConfigs[0], kConfigs[6]}) {
    make_tournament(start, o.slow_robots, c.lines);
    clean(start);
    const long long runs = combinations(o.slow_robots);
    table.push_back({"D", std::to_string(o.slow_robots) + " robots, " + std::to_string(runs) + " runs of 1 s", c.name,
                     "", "", "", "", "", bytes_by_file(qzl_command(o, c, 1), start, runs, true)});
  }
  unsetenv("BENCH_SLEEP_MS");
}

std::vector<int> int_list(const std::string& text) {
  std::vector<int> v;
  std::stringstream ss(text);
  for (std::string item; std::getline(ss, item, ',');) v.push_back(std::atoi(item.c_str()));
  return v;
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    if (key == "--reps") o.reps = std::max(1, std::atoi(value));
    else if (key == "--rows") o.rows = value;
    else if (key == "--robots") o.robots = int_list(value);
    else if (key == "--qzl") o.qzl = value;
    else if (key == "--scratch") o.scratch = value;
    else if (key == "--configs") o.configs = value;
    else if (key == "--jobs") o.jobs = std::max(2, std::atoi(value));
    else if (key == "--slow-robots") o.slow_robots = std::clamp(std::atoi(value), 4, 24);
    else if (key == "--archive-rows") {
      o.archive_rows.clear();
      for (int n : int_list(value)) o.archive_rows.push_back(n);
    } else die("unknown option " + key);
  }
  if (o.robots.empty()) die("no robot counts");
  const fs::path scratch = bench_scratch(o.scratch);
  auto wanted = [&](char row) { return o.rows.find(row) != std::string::npos; };
  if (wanted('A')) configurations(o, scratch, false);
  if (wanted('B')) configurations(o, scratch, true);
  if (wanted('C')) archive_startup(o, scratch);
  if (wanted('D')) slow_runs(o, scratch);
  if (o.scratch.empty()) fs::remove_all(scratch);
  print_table();
  return 0;
}
