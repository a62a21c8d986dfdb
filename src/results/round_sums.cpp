/*
 * Gathers the runs of a tournament in rounds into sums per combination of robots, and turns them
 * into figures for the stopping rule, short texts and single words. Runs first collect in the open
 * entry; fold_round_entry then moves them into the combinations, the only sums round_stats reads.
 * sums_word and sums_of_word walk the same field list, so the order written is the order read
 * back.
 */
#include "results/round_sums.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "qzl/state.h"
#include "results/standings.h"
#include "text/words.h"

std::uint32_t combination_of(const signed char* entry, int width) {
  std::uint32_t set = 0;
  // The order of the robots is lost on purpose: 0,2,3,5 and 5,3,2,0 both give 1+4+8+32 = 45, so
  // they share one combination.
  for (int p = 0; p < width; ++p) set |= 1u << entry[p];
  return set;
}

void tally_round_run(RoundSums& round_sums, const signed char* entry, const std::array<RunResult, 4>& results,
                     int width, Int matches, Scoring scoring) {
  const std::uint32_t set = combination_of(entry, width);
  // A different set starts the sums afresh and drops what was there, so an entry must be folded
  // before the first run of the next one is tallied.
  if (set != round_sums.entry_set) {
    round_sums.entry = SetSums{};
    round_sums.entry_set = set;
  }
  ArchivedRun run;
  run.matches = matches;
  for (int p = 0; p < width; ++p) {
    run.robot[p] = entry[p];
    run.wins[p] = results[p].wins;
    run.ties[p] = results[p].ties;
  }
  add_run(round_sums.entry, set, run, width, scoring);
}

void add_entry_sums(RoundSums& rounds, std::uint32_t set, const SetSums& sums, int width) {
  // Set 0 stands for no entry; without the test it would become a combination of its own.
  if (set != 0) add_sums(rounds.combinations[set], sums, width);
}

void fold_round_entry(RoundSums& round_sums, int width) {
  add_entry_sums(round_sums, round_sums.entry_set, round_sums.entry, width);
  // Copied before the clearing below. Folding again with no run in between adds nothing, but
  // leaves the last entry empty too.
  round_sums.last = round_sums.entry;
  round_sums.last_set = round_sums.entry_set;
  round_sums.entry = SetSums{};
  round_sums.entry_set = 0;
}

PageStats round_stats(const RoundSums& round_sums, int width, const Standings& standings) {
  PageStats stats;
  for (const auto& [set, sums] : round_sums.combinations) count_sets(stats, set, sums, width);
  compare_with_standings(stats, true, standings);
  return stats;
}

std::vector<int> standings_order(const Standings& standings) {
  const auto ranked = ranking(standings);
  // The ranking has room for kMaxRobots; past the robots in play its places hold no rank, so they
  // are cut off.
  return std::vector<int>(ranked.begin(), ranked.begin() + standings.robots);
}

std::string round_text(Int round, Int most) {
  const std::string text = "Giro " + std::to_string(round);
  return most > 0 ? text + " di " + std::to_string(most) : text;
}

namespace {
// Tenths of a per cent, with the decimal comma.
std::string tenths(double tenths_of_percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", tenths_of_percent / 10.0);
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), '.', ',');
  return shown;
}
}  // namespace

std::string needed_text(int round, Int settle, Int most) {
  const double needed = look_confidence(static_cast<double>(settle) / 100.0, round, static_cast<int>(most));
  // Up, so that the text never asks less than the rule does.
  return tenths(std::ceil(needed * 1000.0 - 1e-6));
}

std::string reached_text(double probability) { return tenths(std::floor(probability * 1000.0 + 1e-6)); }

namespace {
// The fields of a word after SET, RUNS and MATCHES, in their order, each
// handed to visit as an integer or a double field.
template <typename Sums, typename Visit>
void each_field(Sums& sums, int width, Visit visit) {
  for (int k = 0; k < width; ++k) {
    visit(sums.wins[k]);
    visit(sums.ties[k]);
    visit(sums.cells[k].matches);
    visit(sums.cells[k].sum);
    visit(sums.cells[k].sum_sq);
  }
  for (int k = 0; k < width; ++k)
    for (int l = 0; l < width; ++l)
      if (l != k) {
        visit(sums.products[k][l]);
        visit(sums.more[k][l]);
      }
}

// Piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of a literal
// put before a temporary string.
void put_field(std::string& word, long long value) {
  word += ',';
  word += std::to_string(value);
}
void put_field(std::string& word, double value) {
  // Exact: a resume adds up to the very sums an uninterrupted run has.
  char text[40];
  // 17 significant digits bring any finite double back unchanged, and the longest such text fits
  // the buffer.
  std::snprintf(text, sizeof text, ",%.17g", value);
  word += text;
}

bool take_field(const std::string& text, long long& value) {
  const std::optional<long long> number = parse_number(text);
  if (!number || *number < 0) return false;
  value = *number;
  return true;
}
bool take_field(const std::string& text, double& value) {
  // strtod alone would also take leading blanks, hexadecimal, "inf" and "nan". The minus is let
  // through for exponents; a negative value fails below.
  if (text.empty() || text.find_first_not_of("0123456789.e+-") != std::string::npos) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && value >= 0 && std::isfinite(value);
}
}  // namespace

std::string sums_word(std::uint32_t set, const SetSums& sums, int width) {
  std::string word = std::to_string(set) + "," + std::to_string(sums.runs) + "," + std::to_string(sums.matches);
  each_field(sums, width, [&word](auto value) { put_field(word, value); });
  return word;
}

std::optional<std::pair<std::uint32_t, SetSums>> sums_of_word(const std::string& word, int width, int numrob) {
  std::vector<std::string> fields;
  for (std::size_t at = 0;;) {
    const std::size_t comma = word.find(',', at);
    // At the last field comma is npos, and substr stops at the word's end. A trailing comma yields
    // an empty field, which counts.
    fields.push_back(word.substr(at, comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  // For width 4 this is 3 + 20 + 24 = 47. The count is tested first, so that no index below runs
  // past the fields.
  const std::size_t expected = 3 + 5 * static_cast<std::size_t>(width) + 2 * static_cast<std::size_t>(width * (width - 1));
  long long set = 0;
  SetSums sums;
  if (fields.size() != expected || !take_field(fields[0], set) || !take_field(fields[1], sums.runs) ||
      !take_field(fields[2], sums.matches) || set >= (1LL << numrob) ||
      std::popcount(static_cast<std::uint64_t>(set)) != width)
    return std::nullopt;
  std::size_t next = 3;
  bool ok = true;
  // After the first bad field, ok stays false and no further field is read.
  each_field(sums, width, [&](auto& value) { ok = ok && take_field(fields[next++], value); });
  if (!ok) return std::nullopt;
  return std::make_pair(static_cast<std::uint32_t>(set), sums);
}
