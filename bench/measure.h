// The pieces of bench_costs: starting a program and measuring it, the
// tournaments and archives it plays, and the table it prints.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace bench {
[[noreturn]] void die(const std::string& what);
__attribute__((format(printf, 1, 2))) std::string fmt(const char* format, ...);
double median(std::vector<double> v);
long long median_ll(std::vector<long long> v);
long long combinations(int robots);

// What one run of a program cost.
struct Measured {
  double wall = 0;       // seconds
  double cpu = 0;        // user + system seconds, with the children it waited for
  double own = 0;        // seconds on a processor of the program alone
  long long wchar = 0;   // bytes handed to write calls, with the children it waited for
  long maxrss = 0;       // KiB, the program and the children it waited for
  int status = -1;
};
// Runs argv in dir, stdin, stdout and stderr on /dev/null.
Measured measure(const std::vector<std::string>& argv, const std::string& dir);

// A start directory with n robots, one match per combination and the
// option lines; returns the robots' engine names, all of one length.
std::vector<std::string> make_tournament(const std::filesystem::path& dir, int n,
                                         const std::vector<std::string>& lines);
// The bytes qzl itself writes (traced), file by file, per run (or per
// tournament when whole) and its syncs.
std::string bytes_by_file(const std::vector<std::string>& argv, const std::filesystem::path& start, long long runs,
                          bool whole = false);

// An archive of 24 robots that credits every combination: rows runs in
// all, one match per combination, or X mode with rows / 10,626 matches.
struct ArchivePlan {
  long long rows = 0, bytes = 0;
  int matches = 1;
  bool x = false;
};
ArchivePlan archive_plan(long long rows);
// Writes start/archive.csv; returns the robots' fingerprints.
std::vector<std::string> write_archive(const std::filesystem::path& start, const std::vector<std::string>& names,
                                       ArchivePlan& plan);

struct Row {
  std::string tag, what, config, cpu_ratio, wall_ratio, own, floor_own, bytes, extra;
};
extern std::vector<Row> table;
void print_table();

// The scratch folder (a fresh one unless given), with the trivial engine
// first on PATH.
std::filesystem::path bench_scratch(const std::string& given);
}  // namespace bench
