// What a tournament in rounds knows of the runs it has counted: their sums
// per combination, the figures the stopping rule reads (results/page_stats.h),
// gathered as the runs are counted rather than read from the archive.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "results/page_stats.h"
#include "results/report.h"

struct RoundSums {
  // The combinations of the entries completed, a bit per robot.
  std::map<std::uint32_t, CombinationSums> combinations;
  // The runs of the entry being played, and the last entry completed.
  CombinationSums entry, last;
  std::uint32_t entry_set = 0, last_set = 0;
};
extern RoundSums round_sums;

// The robots of an entry of width robots, a bit each.
std::uint32_t combination_of(const signed char* entry, int width);
// Adds a counted run of entry (width robots, in command-line order).
void tally_round_run(const signed char* entry, const std::array<RunResult, 4>& results, int width);
// The entry's runs join the combinations; they stay as the last entry.
void fold_round_entry();
// The stopping rule's figures of every run counted in completed entries.
PageStats round_stats();

// A combination's sums as one word, "SET,RUNS,MATCHES,W..,T..,TOGETHER..,MORE.."
// (each member's wins and ties, then each two members' counts, k before l),
// and back; nothing for a word that is none, or whose members are not width
// robots of the tournament.
std::string sums_word(std::uint32_t set, const CombinationSums& sums, int width);
std::optional<std::pair<std::uint32_t, CombinationSums>> sums_of_word(const std::string& word, int width);
// Adds what the word of one entry holds to the combinations, when its set is set.
void add_sums(std::uint32_t set, const CombinationSums& sums, int width);
