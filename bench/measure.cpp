/*
 * Runs a program as a child process and takes its time, memory and bytes written, builds the
 * tournament directories and archives such runs work on, and prints the collected rows as an
 * aligned table. A measurement goes through spawn, a wait that leaves the child in /proc, and
 * reap, in that order, since the child's own figures vanish once it is reaped. The traced variant
 * wraps the same measurement in strace and sums the calls by file. Failed process steps end the
 * whole program through die, so callers get no error value to check.
 */
#include "bench/measure.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "text/digest.h"

// Handed to each child, so the PATH that bench_scratch sets reaches the programs measured
// afterwards.
extern char** environ;
namespace fs = std::filesystem;

namespace bench {
std::vector<Row> table;

void die(const std::string& what) {
  std::fprintf(stderr, "bench_costs: %s\n", what.c_str());
  std::exit(1);
}

// The result holds at most 159 characters; vsnprintf cuts anything longer without a sign.
std::string fmt(const char* format, ...) {
  char text[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Sorts its own copy, so the caller's order stays. An even count averages the two middle values:
// 1, 2, 4, 9 gives 3. An empty list gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Takes the upper middle value of an even count instead of averaging, so 1, 2, 4, 9 gives 4 and
// the result is a figure that really occurred.
long long median_ll(std::vector<long long> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Ways to choose 4 of n: 24 * 23 * 22 * 21 / 24 = 10,626. The cast comes first so that the product
// is formed in 64 bits, and the division is exact because four consecutive integers multiply to a
// multiple of 24.
long long combinations(int n) { return static_cast<long long>(n) * (n - 1) * (n - 2) * (n - 3) / 24; }

namespace {
// A figure of a /proc file of pid: the number after key, or the first
// number when key is empty.
long long proc_figure(pid_t pid, const char* file, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string word; in >> word;) {
    if (key.empty()) return std::atoll(word.c_str());
    if (word == key && in >> word) return std::atoll(word.c_str());
  }
  // Reached when the key is missing and also when the file could not be opened, as the loop then
  // reads no word.
  die(std::string("no ") + file + " figure " + key);
}

// The child inherits its working directory, so the parent itself enters dir and returns after the
// start. That moves the whole process for a moment: no other thread may rely on relative paths
// meanwhile, and a relative out is opened inside dir.
pid_t spawn(const std::vector<std::string>& argv, const std::string& dir, const char* out) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::string here = fs::current_path();
  if (chdir(dir.c_str()) != 0) die("cannot enter " + dir);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) die("cannot start " + argv[0]);
  if (chdir(here.c_str()) != 0) die("cannot go back to " + here);
  return pid;
}

// A child killed by a signal yields 128 plus its number, as shells report it: signal 9 gives 137.
int reap(pid_t pid, rusage& usage) {
  int status = 0;
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) die("wait failed");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}  // namespace

Measured measure(const std::vector<std::string>& argv, const std::string& dir) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const pid_t pid = spawn(argv, dir, "/dev/null");
  // Ended but not reaped: its own figures are still in /proc.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0)
    if (errno != EINTR) die("waitid failed");
  Measured m;
  // The clock is read before the /proc files, so reading them doesn't count as the program's time.
  m.wall = std::chrono::duration<double>(Clock::now() - start).count();
  // The first number of schedstat is time on a processor in nanoseconds.
  m.own = static_cast<double>(proc_figure(pid, "schedstat", "")) / 1e9;
  m.wchar = proc_figure(pid, "io", "wchar:");
  rusage usage{};
  m.status = reap(pid, usage);
  m.maxrss = usage.ru_maxrss;
  m.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return m;
}

// Whatever dir held before is deleted. Each robot's drive angle differs (15, 30, 45 and so on), so
// no two sources, and no two digests, are the same.
std::vector<std::string> make_tournament(const fs::path& dir, int n, const std::vector<std::string>& lines) {
  fs::remove_all(dir);
  fs::create_directories(dir / "robots");
  std::string rob = std::to_string(n) + "\n1\n";
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) {
    const std::string name = fmt("r%02d.r", i);
    std::ofstream(dir / "robots" / name) << "main() { while (1) drive(" << i * 15 << ", 50); }\n";
    rob += "robots/" + name + "\n";
    names.push_back(name);
  }
  for (const auto& line : lines) rob += line + "\n";
  std::ofstream(dir / "torneo.rob") << rob;
  return names;
}

namespace {
// Which of the tournament's files a traced path is.
std::string kind_of(const std::string& path) {
  // The first match wins, so the order of the tests matters: page.log would count as a page. Only
  // the last path component is looked at.
  const std::string name = fs::path(path).filename();
  if (name.find(".jnl") != std::string::npos) return "journal";
  if (name.find(".dat") != std::string::npos) return "save";
  if (name.find(".sco") != std::string::npos) return "results";
  if (name.find("page") != std::string::npos) return "page";
  if (name.find(".log") != std::string::npos) return "log";
  if (name.find("archive") != std::string::npos) return "archive";
  return "other";
}
}  // namespace

std::string bytes_by_file(const std::vector<std::string>& argv, const fs::path& start, long long runs, bool whole) {
  for (const char* name : {"archive.csv", "page.html", "torneo.log", "torneo.sco"}) fs::remove(start / name);
  const fs::path trace = start.parent_path() / "trace.txt";
  // Without -f strace follows only the program itself, so the writes of the engines it starts stay
  // out. The -y switch prints the path behind each descriptor, which the parsing below needs.
  std::vector<std::string> traced{"strace", "-qq", "-y", "-o", trace.string(), "-e",
                                  "trace=write,pwrite64,writev,fsync,fdatasync", "-e", "status=successful"};
  traced.insert(traced.end(), argv.begin(), argv.end());
  Measured m = measure(traced, start.string());
  if (m.status != 0) die("traced qzl failed with status " + std::to_string(m.status));
  std::map<std::string, long long> bytes;
  long long syncs = 0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("fsync") || line.starts_with("fdatasync")) {
      ++syncs;
      continue;
    }
    const auto open = line.find('<'), close = line.find('>');
    // Searched from the end, because the written data shown in the line may itself contain this
    // text. A line ending in "840) = 840" adds 840 bytes to its file's kind.
    const auto eq = line.rfind("= ");
    if (open == std::string::npos || close == std::string::npos || eq == std::string::npos) continue;
    bytes[kind_of(line.substr(open + 1, close - open - 1))] += std::atoll(line.c_str() + eq + 2);
  }
  fs::remove(trace);
  // runs must not be zero unless whole is set.
  const double per = whole ? 1 : static_cast<double>(runs);
  std::string text;
  long long total = 0;
  for (const auto& [kind, n] : bytes) {
    total += n;
    text += (text.empty() ? "" : ", ") + kind + (whole ? fmt(" %.1f kB", static_cast<double>(n) / 1e3)
                                                       : fmt(" %.1f", static_cast<double>(n) / per));
  }
  text = (whole ? fmt("total %.1f kB: ", static_cast<double>(total) / 1e3)
                : fmt("traced %.1f B/run: ", static_cast<double>(total) / per)) + text;
  return text + (whole ? fmt("; %lld syncs", syncs) : fmt("; %.3f syncs/run", static_cast<double>(syncs) / per));
}

ArchivePlan archive_plan(long long rows) {
  ArchivePlan plan;
  // Rounds down to full sets of combinations, but at least one: 1,000,000 rows give 94 matches and
  // 998,844 rows, while 20,000 give one match and 10,626 rows.
  plan.matches = static_cast<int>(std::max(1LL, rows / combinations(24)));
  plan.x = plan.matches > 1;
  plan.rows = combinations(24) * plan.matches;
  return plan;
}

// Needs at least 24 names, whose files must exist under start/robots to be digested. The size is
// added to plan.bytes, which should therefore come in as zero.
std::vector<std::string> write_archive(const fs::path& start, const std::vector<std::string>& names, ArchivePlan& plan) {
  std::vector<std::string> sources;
  for (const auto& name : names) {
    std::ifstream in(start / "robots" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    sources.push_back(sha256_hex(text.str()));
  }
  std::string t = std::string(
      "time,mode,matches_per_run,matches_per_combination,entry,run,robot_1,source_1,wins_1,ties_1,robot_2,source_2,"
      "wins_2,ties_2,robot_3,source_3,wins_3,ties_3,robot_4,source_4,wins_4,ties_4,log_offset,log_length\r\n");
  const int runs = plan.x ? plan.matches : 1;
  const std::string per_run = plan.x ? "1" : std::to_string(plan.matches);
  long long entry = 0;
  std::ofstream out(start / "archive.csv", std::ios::binary);
  for (int a = 0; a < 24; ++a)
    for (int b = a + 1; b < 24; ++b)
      for (int c = b + 1; c < 24; ++c)
        for (int d = c + 1; d < 24; ++d) {
          ++entry;
          const int robots[4] = {a, b, c, d};
          for (int run = 1; run <= runs; ++run) {
            t += "2026-03-14T09:26:53Z,4," + per_run + "," + std::to_string(plan.matches) + "," +
                 std::to_string(entry) + "," + std::to_string(run);
            // Spreads the outcomes without randomness, so the same plan gives the same file. For
            // run 1 with a = 0 and d = 3, 16 % 5 = 1 and the second robot wins.
            const int winner = (run * 7 + a + 3 * d) % 5;  // 4: a tie of the first two
            for (int p = 0; p < 4; ++p)
              t += "," + names[static_cast<std::size_t>(robots[p])] + "," + sources[static_cast<std::size_t>(robots[p])] +
                   "," + (winner == p ? "1" : "0") + "," + (winner == 4 && p < 2 ? "1" : "0");
            t += ",,\r\n";
          }
          // Writes out in pieces of about a megabyte, so memory stays bounded however many rows
          // are asked for; the rest follows after the loops.
          if (t.size() > (1 << 20)) {
            plan.bytes += static_cast<long long>(t.size());
            out << t;
            t.clear();
          }
        }
  plan.bytes += static_cast<long long>(t.size());
  out << t;
  return sources;
}

void print_table() {
  const Row head{"", "tournament", "configuration", "cpu x", "wall x", "own us/run", "floor us/run", "B/run", ""};
  // Widths come from a first pass over the heading and all rows, since nothing can be aligned
  // until the longest cell is known. The extra column is last and needs no width.
  std::size_t w[8] = {};
  auto widen = [&](const Row& r) {
    const std::string* c[8] = {&r.tag, &r.what, &r.config, &r.cpu_ratio, &r.wall_ratio, &r.own, &r.floor_own, &r.bytes};
    for (int i = 0; i < 8; ++i) w[i] = std::max(w[i], c[i]->size());
  };
  widen(head);
  for (const Row& r : table) widen(r);
  auto line = [&](const Row& r) {
    std::printf("%-*s  %-*s  %-*s  %*s  %*s  %*s  %*s  %*s  %s\n", int(w[0]), r.tag.c_str(), int(w[1]), r.what.c_str(),
                int(w[2]), r.config.c_str(), int(w[3]), r.cpu_ratio.c_str(), int(w[4]), r.wall_ratio.c_str(), int(w[5]),
                r.own.c_str(), int(w[6]), r.floor_own.c_str(), int(w[7]), r.bytes.c_str(), r.extra.c_str());
  };
  line(head);
  for (const Row& r : table) line(r);
}

fs::path bench_scratch(const std::string& given) {
  const std::string engine_dir = fs::path(QZL_BENCH_ENGINE).parent_path();
  const char* path = std::getenv("PATH");
  setenv("PATH", (engine_dir + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  fs::path scratch = given.empty() ? fs::temp_directory_path() / ("qzl-costs." + std::to_string(getpid())) : fs::path(given);
  fs::create_directories(scratch);
  // The folder must exist before canonical can resolve it. The absolute result stays valid while
  // spawn changes directory.
  return fs::canonical(scratch);
}
}  // namespace bench
