// The archive's rows gathered per combination, and the figures of the page.
#include "results/page_stats.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string_view>

#include "text/csv.h"

double t975(long long df) {
  static const double table[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                 2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                 2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
  if (df < 1) return 0;
  if (df <= 30) return table[df - 1];
  // Beyond the table, linear in 1/df between the usual anchors.
  static const struct {
    double df, t;
  } anchors[] = {{30, 2.042}, {40, 2.021}, {60, 2.000}, {120, 1.980}};
  const double x = 1.0 / static_cast<double>(df);
  for (std::size_t i = 0; i + 1 < std::size(anchors); ++i) {
    const double x0 = 1.0 / anchors[i].df, x1 = 1.0 / anchors[i + 1].df;
    if (x >= x1) return anchors[i + 1].t + (anchors[i].t - anchors[i + 1].t) * (x - x1) / (x0 - x1);
  }
  const double x0 = 1.0 / 120;
  return 1.960 + (1.980 - 1.960) * x / x0;
}

Interval interval(const RobotRuns& r) {
  Interval out;
  const Chance c = chance(r.cells);
  out.mean = out.low = out.high = c.mean;
  if (!c.known) return out;
  out.known = true;
  const double half = t975(whole_degrees(c.df)) * std::sqrt(c.variance);
  out.low = std::max(0.0, out.mean - half);
  out.high = std::min(100.0, out.mean + half);
  return out;
}

Difference difference(const PageStats& stats, int a, int b) {
  const RobotRuns &ra = stats.robots[a], &rb = stats.robots[b];
  return difference(chance(ra.cells), chance(rb.cells), covariance(stats.pairs[a][b].shared, ra.matches, rb.matches));
}

double least_separation(const PageStats& stats, const std::vector<int>& order) {
  double least = 1;
  for (std::size_t p = 0; p + 1 < order.size(); ++p)
    least = std::min(least, probability_above(difference(stats, order[p], order[p + 1])));
  return least;
}

bool ranking_settled(const PageStats& stats, const std::vector<int>& order, double confidence, int look, int looks) {
  return least_separation(stats, order) >= look_confidence(confidence, look, looks);
}

void count_sets(PageStats& stats, std::uint32_t combination, const SetSums& sets, int width, int sign) {
  std::array<int, 4> members{};
  for (int r = 0, k = 0; k < width && r < kMaxRobots; ++r)
    if (combination >> r & 1u) members[k++] = r;
  for (int k = 0; k < width; ++k) {
    RobotRuns& r = stats.robots[members[k]];
    r.matches += sign * sets.matches;
    r.wins += sign * sets.wins[k];
    r.ties += sign * sets.ties[k];
    r.runs += sign * sets.runs;
    add_cell(r.cells, sets.cells[k], sign);
    for (int l = 0; l < width; ++l) {
      if (l == k) continue;
      Pair& pair = stats.pairs[members[k]][members[l]];
      pair.wins += sign * sets.wins[k];
      pair.ties += sign * sets.ties[k];
      pair.matches += sign * sets.matches;
      pair.both += sign * sets.runs;
      pair.more += sign * sets.more[k][l];
      add_shared(pair.shared, sets.cells[k].matches, sets.cells[k].sum, sets.cells[l].sum, sets.products[k][l], sign);
    }
  }
}

namespace {
// Only the combinations the schedule holds: the lowest robot below the limit.
bool scheduled(const ArchiveTally& tally, std::uint32_t combination) {
  return tally.limrob <= 0 || std::countr_zero(combination) < tally.limrob;
}

// What a combination counts with once it holds held (before) and then set
// more: with every_set its sets together, else its first.
void count_more(const ArchiveTally& tally, PageStats& stats, std::uint32_t combination, const CombinationRuns* held,
                const SetSums& more) {
  if (!scheduled(tally, combination)) return;
  const int width = tally.terms.robots;
  if (!tally.every_set || !held || held->sets == 0) {
    if (!held || held->sets == 0) count_sets(stats, combination, more, width, 1);
    return;
  }
  SetSums all = held->every;
  add_sums(all, more, width);
  count_sets(stats, combination, held->every, width, -1);
  count_sets(stats, combination, all, width, 1);
}

SetCompleted counting(ArchiveTally& tally) {
  return [&tally](std::uint32_t combination, const CombinationRuns& held, const SetSums& set) {
    count_more(tally, tally.counted, combination, &held, set);
  };
}

// Starts the tally again, with its terms.
void restart(ArchiveTally& tally) {
  ArchiveTally fresh;
  fresh.terms = std::move(tally.terms);
  fresh.every_set = tally.every_set;
  fresh.limrob = tally.limrob;
  tally = std::move(fresh);
}

// Starts the tally again unless the archive still begins with the header
// row read so far and is no shorter than what was read (not cut back, not
// replaced); start holds its first bytes, as many as that header row has.
void check_start(ArchiveTally& tally, std::string_view start, std::size_t size) {
  if (tally.scan.head.empty() || start != tally.scan.head || size < tally.scan.complete) restart(tally);
}

// Reads the archive's bytes from where the last read ended.
void read_on(ArchiveTally& tally, std::string_view bytes) {
  ArchiveReader reader(tally.scan, &tally.terms, counting(tally));
  reader.feed(bytes);
  tally.readable = tally.scan.ours && tally.scan.complete > 0;
}
}  // namespace

void read_archive_text(ArchiveTally& tally, const std::string& bytes) {
  const std::string_view all(bytes);
  check_start(tally, all.substr(0, tally.scan.head.size()), all.size());
  if (!tally.scan.head.empty() && !tally.readable) return;
  read_on(tally, all.substr(tally.scan.complete));
}

void feed_tally(ArchiveTally& tally, std::string_view appended) {
  if (!tally.readable) return;
  read_on(tally, appended);
}

void continue_tally(ArchiveTally& tally, ArchiveScan scan, const ArchiveTerms& terms) {
  tally.terms = terms;
  restart(tally);
  tally.scan = std::move(scan);
  tally.readable = tally.scan.ours && tally.scan.complete > 0;
  // In the order of the combinations, as a reading of the whole file would
  // not give it but the same on every start.
  std::vector<std::uint32_t> order;
  for (const auto& [combination, held] : tally.scan.sets.combinations) order.push_back(combination);
  std::sort(order.begin(), order.end());
  const int width = tally.terms.robots;
  for (std::uint32_t combination : order) {
    const CombinationRuns& held = tally.scan.sets.combinations.at(combination);
    if (scheduled(tally, combination))
      count_sets(tally.counted, combination, tally.every_set ? held.every : held.first, width, 1);
  }
}

PageStats tally_stats(const ArchiveTally& tally, const Standings& standings) {
  PageStats stats = tally.counted;
  const ArchiveSets& sets = tally.scan.sets;
  if (sets.growing) {
    const auto held = sets.combinations.find(sets.growing);
    count_more(tally, stats, sets.growing, held == sets.combinations.end() ? nullptr : &held->second,
               sets.open.at(sets.growing).runs);
  }
  compare_with_standings(stats, tally.readable, standings);
  return stats;
}

void compare_with_standings(PageStats& stats, bool readable, const Standings& standings) {
  stats.matches_standings = readable;
  for (int r = 0; r < standings.robots; ++r) {
    const auto& d = standings.data[r];
    const RobotRuns& a = stats.robots[r];
    stats.archive_matches += a.matches;
    stats.standings_matches += d[kPlayed];
    stats.matches_standings =
        stats.matches_standings && a.matches == d[kPlayed] && a.wins == d[kWon] && a.ties == d[kTied];
  }
}
