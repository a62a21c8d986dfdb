// What a tournament in rounds knows of the runs it has counted: their sums
// per combination, the figures the stopping rule reads (results/page_stats.h),
// gathered as the runs are counted rather than read from the archive.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "results/archive_rows.h"
#include "results/page_stats.h"
#include "results/report.h"

struct RoundSums {
  // The combinations of the entries completed, a bit per robot.
  std::map<std::uint32_t, SetSums> combinations;
  // The runs of the entry being played, and the last entry completed.
  SetSums entry, last;
  std::uint32_t entry_set = 0, last_set = 0;
};
extern RoundSums round_sums;

// The robots of an entry of width robots, a bit each.
std::uint32_t combination_of(const signed char* entry, int width);
// Adds a counted run of entry (width robots, in command-line order).
void tally_round_run(const signed char* entry, const std::array<RunResult, 4>& results, int width);
// The entry's runs join the combinations; they stay as the last entry.
void fold_round_entry();
// The stopping rule's figures of every run counted in completed entries,
// checked against the score table as the archive's are.
PageStats round_stats();
// The standings' order, best first, of the numrob robots.
std::vector<int> standings_order();

// "Giro R di N" (N the most rounds, when the limit is in rounds).
std::string round_text();
// What every adjacent pair must reach at the look after round `round` for
// the tournament to stop there, in per cent with one decimal comma ("99,5"),
// rounded up; and a probability reached, rounded down.
std::string needed_text(int round);
std::string reached_text(double probability);
// A combination's sums as one word, "SET,RUNS,MATCHES," then each member's
// wins, ties, and its cell's matches, sum and sum of squares, then for each
// two members (k before l, l != k) their products and `more`; the sums as
// exact decimal doubles. And back: nothing for a word that is none, or
// whose members are not width robots of the tournament.
std::string sums_word(std::uint32_t set, const SetSums& sums, int width);
std::optional<std::pair<std::uint32_t, SetSums>> sums_of_word(const std::string& word, int width);
// Adds the sums of one entry's runs to its combination's (none when set is 0).
void add_entry_sums(std::uint32_t set, const SetSums& sums, int width);
