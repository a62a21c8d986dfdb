// What the results archive tells the results page about the robots of this
// tournament: each robot's per-run efficiencies and their 95 % interval,
// and the head-to-head of every pair. The archive is read where it lies, a
// row per engine run; each refresh reads only what was appended since.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "qzl/state.h"
#include "results/csv_reader.h"

// One robot's engine runs: matches, wins and ties in all, the runs, and
// the sums over runs of matches x efficiency and of matches x efficiency
// squared (efficiency in percent, as the standings define it).
struct RobotRuns {
  long long matches = 0, wins = 0, ties = 0, runs = 0;
  double sum = 0, sum_sq = 0;
};

// A 95 % interval around the mean efficiency; not known below two runs.
struct Interval {
  bool known = false;
  double mean = 0, low = 0, high = 0;
};

// Student's t for a two-sided 95 % interval with df degrees of freedom.
double t975(long long df);
// The mean of the per-run efficiencies weighted by matches, and around it
// t975(runs - 1) standard errors: the squared spread of the runs about the
// mean, weighted by matches, over (runs - 1) x matches; cut to 0..100.
Interval interval(const RobotRuns& r);
// Whether two intervals share a point.
bool overlap(const Interval& a, const Interval& b);

// A pair of robots: the row robot against the column robot. Face2Face:
// its wins and ties in their duels of `matches` matches. Four robots:
// in `both` runs with the two of them, `more` the runs the row robot ended
// with more points.
struct Pair {
  long long wins = 0, ties = 0, matches = 0;
  long long more = 0, both = 0;
};

// One run of a combination of this tournament, as the archive holds it:
// robot indices of the tournament in command-line order, wins and ties.
struct ArchiveRun {
  long long entry = 0, run = 0;
  int width = 0;
  std::array<int, 4> robot{};
  std::array<long long, 4> wins{}, ties{};
};

// The runs of one entry: one run, or in X mode one per match.
struct RunGroup {
  std::uint32_t combination = 0;  // the robots, one bit each
  long long entry = 0, first_run = 0, last_run = 0, count = 0;
  int width = 0;
  std::array<int, 4> robot{};
  std::array<RobotRuns, 4> runs{};
  std::array<std::array<Pair, 4>, 4> pairs{};  // by position in the group
};

// The archive as read so far.
struct ArchiveTally {
  std::string header;         // its first line, as it was read
  std::vector<int> columns;   // where each needed column is, or -1
  std::size_t offset = 0;     // bytes read, up to the last whole row
  bool readable = false;      // the file was there with a header that fits
  std::map<std::uint32_t, RunGroup> groups;  // per combination, its last whole group
  std::optional<RunGroup> open;              // the last group, perhaps still growing
};

// Reads what was appended to the archive at path since the last call (the
// whole file when it is new to the tally, shorter, or has another header).
void read_archive(ArchiveTally& tally, const std::string& path);
// Reads archive bytes given whole (what read_archive does with a file).
void read_archive_text(ArchiveTally& tally, const std::string& bytes);

// What the page shows from the archive.
struct PageStats {
  std::array<RobotRuns, kMaxRobots> robots{};
  std::array<std::array<Pair, kMaxRobots>, kMaxRobots> pairs{};
  // Matches and wins and ties of every robot equal the score table's.
  bool matches_standings = false;
  long long archive_matches = 0, standings_matches = 0;  // robot matches, summed
};
// Every combination counts with its last whole group of runs, and the
// group still growing at the end of the archive counts too.
PageStats tally_stats(const ArchiveTally& tally);
