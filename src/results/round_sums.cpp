#include "results/round_sums.h"

#include <bit>
#include <vector>

#include "qzl/state.h"
#include "text/words.h"

RoundSums round_sums;

std::uint32_t combination_of(const signed char* entry, int width) {
  std::uint32_t set = 0;
  for (int p = 0; p < width; ++p) set |= 1u << entry[p];
  return set;
}

void tally_round_run(const signed char* entry, const std::array<RunResult, 4>& results, int width) {
  const std::uint32_t set = combination_of(entry, width);
  if (set != round_sums.entry_set) {
    round_sums.entry = CombinationSums{};
    round_sums.entry_set = set;
  }
  ArchivedRun run;
  run.matches = ts.numinc;
  for (int p = 0; p < width; ++p) {
    run.robot[p] = entry[p];
    run.wins[p] = results[p].wins;
    run.ties[p] = results[p].ties;
  }
  add_run(round_sums.entry, set, run, width);
}

namespace {
void add_to(CombinationSums& into, const CombinationSums& sums, int width) {
  into.robot = sums.robot;
  into.runs += sums.runs;
  into.matches += sums.matches;
  for (int k = 0; k < width; ++k) {
    into.wins[k] += sums.wins[k];
    into.ties[k] += sums.ties[k];
    for (int l = 0; l < width; ++l) {
      into.together[k][l] += sums.together[k][l];
      into.more[k][l] += sums.more[k][l];
    }
  }
}
}  // namespace

void add_sums(std::uint32_t set, const CombinationSums& sums, int width) {
  if (set != 0) add_to(round_sums.combinations[set], sums, width);
}

void fold_round_entry() {
  add_sums(round_sums.entry_set, round_sums.entry, entry_width());
  round_sums.last = round_sums.entry;
  round_sums.last_set = round_sums.entry_set;
  round_sums.entry = CombinationSums{};
  round_sums.entry_set = 0;
}

PageStats round_stats() {
  PageStats stats;
  for (const auto& [set, sums] : round_sums.combinations) add_combination(stats, sums, entry_width());
  return stats;
}

std::string sums_word(std::uint32_t set, const CombinationSums& sums, int width) {
  std::string word = std::to_string(set) + "," + std::to_string(sums.runs) + "," + std::to_string(sums.matches);
  const auto put = [&word](long long value) {
    word += ',';
    word += std::to_string(value);
  };
  for (int k = 0; k < width; ++k) {
    put(sums.wins[k]);
    put(sums.ties[k]);
  }
  for (int k = 0; k < width; ++k)
    for (int l = 0; l < width; ++l)
      if (l != k) {
        put(sums.together[k][l]);
        put(sums.more[k][l]);
      }
  return word;
}

std::optional<std::pair<std::uint32_t, CombinationSums>> sums_of_word(const std::string& word, int width) {
  std::vector<long long> values;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = word.find(',', at);
    const std::optional<long long> value = parse_number(word.substr(at, comma - at));
    if (!value || *value < 0) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  const std::size_t expected = 3 + 2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(width);
  if (values.size() != expected || values[0] >= (1LL << ts.numrob) || std::popcount(static_cast<std::uint64_t>(values[0])) != width)
    return std::nullopt;
  const auto set = static_cast<std::uint32_t>(values[0]);
  CombinationSums sums;
  for (int r = 0, k = 0; k < width; ++r)
    if (set >> r & 1u) sums.robot[k++] = r;
  sums.runs = values[1];
  sums.matches = values[2];
  std::size_t v = 3;
  for (int k = 0; k < width; ++k) {
    sums.wins[k] = values[v++];
    sums.ties[k] = values[v++];
  }
  for (int k = 0; k < width; ++k)
    for (int l = 0; l < width; ++l)
      if (l != k) {
        sums.together[k][l] = values[v++];
        sums.more[k][l] = values[v++];
      }
  return std::make_pair(set, sums);
}
