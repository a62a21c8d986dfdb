// What the results archive tells the results page about the robots of this
// tournament: each robot's matches per combination and their 95 % interval,
// how sure each order of two robots is, and the head-to-head of every pair.
// The archive is read once, at the start, and then each row this
// tournament appends: a refresh adds only what was appended since.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qzl/state.h"
#include "results/archive_rows.h"
#include "results/chance.h"
#include "results/standings.h"

// One robot's engine runs: matches, wins and ties in all, the runs, and
// the sums of its matches in each combination it played.
struct RobotRuns {
  long long matches = 0, wins = 0, ties = 0, runs = 0;
  ChanceSums cells;
};

// A 95 % interval around the efficiency; not known below two matches.
struct Interval {
  bool known = false;
  double mean = 0, low = 0, high = 0;
};

// Student's t for a two-sided 95 % interval with df degrees of freedom.
double t975(long long df);
// The efficiency and around it t975 times the standard deviation a replay
// of the tournament would give it (chance()); cut to 0..100.
Interval interval(const RobotRuns& r);

// A pair of robots: the row robot against the column robot. Face2Face:
// its wins and ties in their duels of `matches` matches. Four robots:
// in `both` runs with the two of them, `more` the runs the row robot ended
// with more points. And what their combinations tell of the dependence of
// their results.
struct Pair {
  long long wins = 0, ties = 0, matches = 0;
  long long more = 0, both = 0;
  Shared shared;
};


// What the page shows from the archive.
struct PageStats {
  std::array<RobotRuns, kMaxRobots> robots{};
  std::array<std::array<Pair, kMaxRobots>, kMaxRobots> pairs{};
  // Matches and wins and ties of every robot equal the score table's.
  bool matches_standings = false;
  long long archive_matches = 0, standings_matches = 0;  // robot matches, summed
};

// The archive as read so far, and what its complete sets add up to.
struct ArchiveTally {
  // This tournament's terms, which its rows must fit (the robots' names
  // and sources among them); kept when the tally starts again.
  ArchiveTerms terms;
  // Each combination counts every complete set the archive holds (a
  // tournament in rounds), not only its first; kept when it starts again.
  bool every_set = false;
  // Only combinations whose lowest robot is below it count (0: all); kept.
  Int limrob = 0;
  bool readable = false;  // the file was there, headed by the header row
  ArchiveScan scan;       // the header row, the bytes read, the sets of each combination
  PageStats counted;      // the complete sets counted so far
};

// Reads archive bytes given whole: the whole text when it is new to the
// tally, shorter, or has another header, else what follows what was read.
void read_archive_text(ArchiveTally& tally, const std::string& bytes);
// Goes on from what another reader read of the archive, with its terms
// (the start-up's): the page need not read it again.
void continue_tally(ArchiveTally& tally, ArchiveScan scan, const ArchiveTerms& terms);
// Reads the rows appended to the archive after what the tally holds.
void feed_tally(ArchiveTally& tally, std::string_view appended);

// Every combination of the schedule counts with the runs the standings
// count: its first complete set with the robots' sources, as a new
// tournament credits it (or, with every_set, all of them), and the set
// still growing at the end of the archive.
// Checked against standings.
PageStats tally_stats(const ArchiveTally& tally, const Standings& standings);
// Adds one combination's sets of runs (sign 1), or takes them away again
// (-1): the counts, each robot's cell and what each pair shares.
void count_sets(PageStats& stats, std::uint32_t combination, const SetSums& sets, int width, int sign = 1);
// Sets matches_standings (readable, and every robot's matches, wins and ties
// equal the score table's) and the robot matches summed.
void compare_with_standings(PageStats& stats, bool readable, const Standings& standings);
// Robot a's efficiency less robot b's, as a replay of the tournament would
// vary it; probability_above() of it is the probability that a's expected
// efficiency is above b's: that the tournament, replayed without end,
// would rank a higher.
Difference difference(const PageStats& stats, int a, int b);
// The least probability that a robot of order (best first) is really above
// the next one: what the ranking has reached (1 with fewer than two robots).
double least_separation(const PageStats& stats, const std::vector<int>& order);
// Whether every robot of order (best first) is apart from the next one at
// look `look` of at most `looks` (0: no limit) of a rule of `confidence`
// (look_confidence).
bool ranking_settled(const PageStats& stats, const std::vector<int>& order, double confidence, int look, int looks);
