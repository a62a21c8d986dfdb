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
#include "results/standings.h"

struct RoundSums {
  // The combinations of the entries completed, a bit per robot.
  std::map<std::uint32_t, SetSums> combinations;
  // The runs of the entry being played, and the last entry completed.
  SetSums entry, last;
  std::uint32_t entry_set = 0, last_set = 0;
};

// The robots of an entry of width robots, a bit each.
std::uint32_t combination_of(const signed char* entry, int width);
// Adds a counted run of entry (width robots, in command-line order) of
// `matches` matches (the matches per run), scored as the tournament scores.
void tally_round_run(RoundSums& sums, const signed char* entry, const std::array<RunResult, 4>& results, int width,
                     Int matches, Scoring scoring);
// The entry's runs join the combinations; they stay as the last entry.
void fold_round_entry(RoundSums& sums, int width);
// The stopping rule's figures of every run counted in completed entries,
// checked against the score table as the archive's are.
PageStats round_stats(const RoundSums& sums, int width, const Standings& standings);
// The standings' order, best first.
std::vector<int> standings_order(const Standings& standings);

// "Giro R di N" (N the most rounds, when the limit is in rounds; 0: hours).
std::string round_text(Int round, Int most);
// What every adjacent pair must reach at the look after round `round` for
// the tournament to stop there (settle per cent at most `most` rounds, 0:
// no known limit), in per cent with one decimal comma ("99,5"), rounded
// up; and a probability reached, rounded down.
std::string needed_text(int round, Int settle, Int most);
std::string reached_text(double probability);
// A combination's sums as one word, "SET,RUNS,MATCHES," then each member's
// wins, ties, and its cell's matches, sum and sum of squares, then for each
// two members (k before l, l != k) their products and `more`; the sums as
// exact decimal doubles. And back: nothing for a word that is none, or
// whose members are not width robots of the numrob of the tournament.
std::string sums_word(std::uint32_t set, const SetSums& sums, int width);
std::optional<std::pair<std::uint32_t, SetSums>> sums_of_word(const std::string& word, int width, int numrob);
// Adds the sums of one entry's runs to its combination's (none when set is 0).
void add_entry_sums(RoundSums& rounds, std::uint32_t set, const SetSums& sums, int width);
