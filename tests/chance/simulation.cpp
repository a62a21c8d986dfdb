/*
 * Plays tournaments of eight robots with known strengths and compares what the page's statistics
 * conclude with the expected efficiencies computed from those same strengths. simulate writes
 * every tournament as archive text, reads it back into an ArchiveTally and adds the outcome to
 * Figures; simulate_stopping keeps running totals instead and rebuilds the archive after each
 * round. Both work through the file-level record ts, which set_state must fill first, since the
 * expected values, the tournament terms and the standings are taken from it. As ts is overwritten,
 * two simulations cannot run at the same time.
 */
#include "simulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "qzl/state.h"
#include "results/page_stats.h"

namespace {
// The tournament record this simulation plays with.
TournamentState ts;
}  // namespace

namespace chance_sim {

namespace {

// Also the number of mask bits in combinations() and the length of every vector indexed by robot.
constexpr int kRobots = 8;

// Walks all 256 masks and keeps those with width bits set: 70 for four robots, 28 for duels.
// Members come out ascending and masks in numeric order, so duels start {0,1}, {0,2}, {1,2}. The
// place in this list, plus one, is the entry number in the archive rows.
std::vector<std::vector<int>> combinations(int width) {
  std::vector<std::vector<int>> all;
  for (unsigned mask = 0; mask < (1u << kRobots); ++mask)
    if (__builtin_popcount(mask) == width) {
      all.emplace_back();
      for (int r = 0; r < kRobots; ++r)
        if (mask >> r & 1u) all.back().push_back(r);
    }
  return all;
}

// numinc * rep is setup.matches either way: 30 matches are one run of 30, or in X mode 30 runs of
// 1. Starting from a fresh record also drops the numinc an earlier stats_after left behind.
void set_state(const Setup& setup) {
  ts = TournamentState{};
  ts.numrob = ts.limrob = kRobots;
  ts.f2f = setup.duels;
  ts.numinc = static_cast<Int>(setup.x ? 1 : setup.matches);
  ts.rep = static_cast<Int>(setup.x ? setup.matches : 1);
  for (int i = 0; i < kRobots; ++i) ts.srob[i] = "r" + std::to_string(i) + ".r ";
}

// One archive row: a run of these robots and what they won.
std::string row(const Setup& setup, long entry, long run, long per_run, const std::vector<int>& lineup,
                const engine::Battle& battle) {
  std::string text = "t," + std::to_string(lineup.size()) + "," + std::to_string(per_run) + "," +
                     std::to_string(setup.matches) + "," + std::to_string(entry) + "," + std::to_string(run);
  // A row has four robot slots of four fields each (name, source, wins, ties); a duel leaves two
  // of them as bare commas, so that what follows keeps its column.
  for (std::size_t p = 0; p < 4; ++p) {
    if (p >= lineup.size()) {
      text += ",,,,";
      continue;
    }
    long wins = 0, ties = 0;
    // Survivors are positions in the lineup, not robot numbers. A sole survivor has a win, several
    // have a tie each, and a match without survivors adds nothing.
    for (const engine::Match& m : battle)
      if (std::find(m.survivors.begin(), m.survivors.end(), p) != m.survivors.end()) ++(m.survivors.size() == 1 ? wins : ties);
    text += ",r" + std::to_string(lineup[p]) + ".r,s," + std::to_string(wins) + "," + std::to_string(ties);
  }
  return text + ",,\r\n";
}

// One tournament's archive, every combination in the schedule's order.
std::string archive(const Setup& setup, const std::vector<engine::Robot>& robots,
                    const std::vector<std::vector<int>>& schedule, unsigned long long seed) {
  std::string text = std::string(kArchiveHeader) + "\r\n";
  const long runs = setup.x ? setup.matches : 1, per_run = setup.x ? 1 : setup.matches;
  unsigned long long counter = 0;
  for (std::size_t e = 0; e < schedule.size(); ++e) {
    std::vector<engine::Robot> lineup;
    for (int r : schedule[e]) lineup.push_back(robots[r]);
    for (long run = 1; run <= runs; ++run) {
      // The counter goes into the seed's upper half, so no two runs of a tournament share a seed,
      // X mode's repeated runs of one combination included.
      engine::Draw draw{seed ^ (++counter << 32), false, engine::match_weights(lineup)};
      text += row(setup, static_cast<long>(e) + 1, run, per_run, schedule[e], engine::fight(lineup, per_run, 200000, draw));
    }
  }
  return text;
}

// Each robot's expected efficiency over the schedule, in per cent.
std::vector<double> expected(const std::vector<engine::Robot>& robots, const std::vector<std::vector<int>>& schedule) {
  std::vector<double> sum(kRobots, 0);
  std::vector<int> count(kRobots, 0);
  for (const auto& members : schedule) {
    std::vector<engine::Robot> lineup;
    for (int r : members) lineup.push_back(robots[r]);
    for (std::size_t p = 0; p < members.size(); ++p) {
      sum[members[p]] += engine::expected_score(lineup, p, static_cast<double>(ts.pari) / ts.win);
      ++count[members[p]];
    }
  }
  // Each robot is in 35 of the 70 combinations of four, or in 7 of the 28 duels, so count is never
  // zero.
  for (int r = 0; r < kRobots; ++r) sum[r] = 100 * sum[r] / count[r];
  return sum;
}

// Adds one tournament to f. half_width is only a sum here; simulate turns it into the mean at the
// end.
void tally_tournament(Figures& f, const PageStats& stats, const std::vector<double>& truth) {
  std::vector<int> order(kRobots);
  std::vector<Interval> intervals(kRobots);
  for (int r = 0; r < kRobots; ++r) {
    order[r] = r;
    intervals[r] = interval(stats.robots[r]);
    // A robot without a known interval is left out of the coverage figures but still takes a place
    // in the order below.
    if (!intervals[r].known) continue;
    ++f.intervals;
    f.covered += intervals[r].low <= truth[r] && truth[r] <= intervals[r].high;
    f.half_width += (intervals[r].high - intervals[r].low) / 2;
  }
  std::sort(order.begin(), order.end(), [&](int a, int b) { return intervals[a].mean > intervals[b].mean; });
  for (int p = 0; p + 1 < kRobots; ++p) {
    const int a = order[p], b = order[p + 1];
    // Two robots with equal expected efficiency have no true order to find, so the pair counts
    // nowhere.
    if (truth[a] == truth[b]) continue;
    ++f.pairs;
    const Difference d = difference(stats, a, b);
    // Both differences are a minus b. df is cut to a whole number of at least 1: 6.8 becomes 6,
    // 0.4 becomes 1.
    f.pairs_covered += std::fabs(d.mean - (truth[a] - truth[b])) <= t975(std::max(1LL, static_cast<long long>(d.df))) * d.sd;
    if (probability_above(d) < 0.95) continue;
    ++f.separated;
    f.separated_right += truth[a] > truth[b];
  }
}

// The running totals of a tournament played in rounds: per combination and
// position, its wins and ties so far.
struct Totals {
  // Indexed by the combination's place in the schedule, then by position in the lineup; duels
  // leave positions 2 and 3 at zero.
  std::vector<std::array<long, 4>> wins, ties;
};

// Only the combination's number is mixed into the seed here, so the caller must pass another seed
// for each round, or the same matches would be played again.
void play_round(Totals& totals, const Setup& setup, const std::vector<engine::Robot>& robots,
                const std::vector<std::vector<int>>& schedule, unsigned long long seed) {
  for (std::size_t e = 0; e < schedule.size(); ++e) {
    std::vector<engine::Robot> lineup;
    for (int r : schedule[e]) lineup.push_back(robots[r]);
    engine::Draw draw{seed ^ (static_cast<unsigned long long>(e + 1) << 32), false, engine::match_weights(lineup)};
    for (const engine::Match& m : engine::fight(lineup, setup.matches, 200000, draw))
      for (std::size_t i : m.survivors) ++(m.survivors.size() == 1 ? totals.wins : totals.ties)[e][i];
  }
}

// The archive of the rounds so far, each combination's rounds as one run.
PageStats stats_after(const Totals& totals, const Setup& setup, const std::vector<std::vector<int>>& schedule, long matches) {
  // After round 3 of 5 matches each row reports one run of 15, so the terms built from ts below
  // must say 15 too. This relies on plain mode, where set_state leaves rep at 1.
  ts.numinc = static_cast<Int>(matches);
  std::string text = std::string(kArchiveHeader) + "\r\n";
  for (std::size_t e = 0; e < schedule.size(); ++e) {
    text += "t," + std::to_string(schedule[e].size()) + "," + std::to_string(matches) + "," + std::to_string(matches) +
            "," + std::to_string(e + 1) + ",1";
    for (std::size_t p = 0; p < 4; ++p)
      text += p < schedule[e].size() ? ",r" + std::to_string(schedule[e][p]) + ".r,s," + std::to_string(totals.wins[e][p]) +
                                           "," + std::to_string(totals.ties[e][p])
                                     : ",,,,";
    text += ",,\r\n";
  }
  ArchiveTally tally;
  tally.terms = tournament_terms(ts, std::vector<std::string>(kRobots, "s"));
  read_archive_text(tally, text);
  (void)setup;
  return tally_stats(tally, standings_of(ts));
}

std::vector<int> observed_order(const PageStats& stats) {
  std::vector<int> order(kRobots);
  std::vector<double> mean(kRobots);
  for (int r = 0; r < kRobots; ++r) order[r] = r, mean[r] = chance(stats.robots[r].cells).mean;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return mean[a] > mean[b]; });
  return order;
}

// Counts the neighbours that stand in their true order, 7 at most. The comparison is strict: a
// pair with equal expected efficiencies counts as not right, whereas tally_tournament skips it.
long right_orders(const std::vector<int>& order, const std::vector<double>& truth) {
  long right = 0;
  for (int p = 0; p + 1 < kRobots; ++p) right += truth[order[p]] > truth[order[p + 1]];
  return right;
}
}  // namespace

// Robot i: strength 1 + i / 2 (or 1.6^i, spread; robot 4 takes robot 3's
// with even_pair); where opponents matter, it also does three times as well
// when robot i + 1 plays and a quarter as well when i + 3 does, so that who
// a robot meets changes its results as much as its own strength.
std::vector<engine::Robot> field(const Setup& setup) {
  std::vector<engine::Robot> robots;
  for (int i = 0; i < kRobots; ++i) {
    const int own = setup.even_pair && i == 4 ? 3 : i;
    // Robot 3 gets 2.5, or 4.096 when spread. The strength travels as text in the source, so the
    // expected values and the matches start from the same rounded number.
    std::string source = "/* strength " + std::to_string(setup.spread ? std::pow(1.6, own) : 1 + own / 2.0);
    if (setup.opponents_matter)
      source += " strength against r" + std::to_string((i + 1) % kRobots) + ".r 3 strength against r" +
                std::to_string((i + 3) % kRobots) + ".r 0.25";
    robots.push_back({"r" + std::to_string(i) + ".r", source + " */ main() { }\n"});
  }
  return robots;
}

std::vector<double> expected_efficiencies(const Setup& setup) {
  set_state(setup);
  std::vector<double> truth = expected(field(setup), combinations(setup.duels ? 2 : 4));
  // Sorting through reverse iterators gives descending order; which robot a value belongs to is
  // lost.
  std::sort(truth.rbegin(), truth.rend());
  return truth;
}

Stopping simulate_stopping(const Setup& setup, double confidence, int max_rounds, bool limit_known) {
  set_state(setup);
  const auto robots = field(setup);
  const auto schedule = combinations(setup.duels ? 2 : 4);
  const std::vector<double> truth = expected(robots, schedule);
  Stopping s;
  // Slot 0 stays unused, so that the index is the round number.
  std::vector<long> fixed_right(static_cast<std::size_t>(max_rounds) + 1, 0);
  for (int t = 0; t < setup.tournaments; ++t) {
    Totals totals{std::vector<std::array<long, 4>>(schedule.size()), std::vector<std::array<long, 4>>(schedule.size())};
    bool stopped = false;
    for (int round = 1; round <= max_rounds; ++round) {
      // Tournaments lie 7919 apart, so their rounds cannot share a seed while max_rounds is below
      // that: round 40 of one is at +40, round 1 of the next at +7920.
      play_round(totals, setup, robots, schedule, (setup.seed * 1000003ULL + static_cast<unsigned>(t)) * 7919 + round);
      const PageStats stats = stats_after(totals, setup, schedule, setup.matches * round);
      const std::vector<int> order = observed_order(stats);
      const long right = right_orders(order, truth);
      fixed_right[round] += right;
      // A settled tournament is still played to max_rounds, because fixed_right needs every round
      // of every tournament; only its first settling is recorded.
      if (stopped || !ranking_settled(stats, order, confidence, round, limit_known ? max_rounds : 0)) continue;
      stopped = true;
      ++s.settled;
      s.declared += kRobots - 1;
      s.declared_right += right;
      s.runs += static_cast<double>(round * schedule.size());
    }
  }
  s.tournaments = setup.tournaments;
  if (s.settled) s.runs /= s.settled;
  const double pairs = static_cast<double>(setup.tournaments) * (kRobots - 1);
  // Looks for the first round whose orders are right at least as often as the settled ones; 200
  // tournaments give 1400 pairs a round. If none settled, right() is 100 and only a round without
  // a wrong pair qualifies.
  for (int round = 1; round <= max_rounds && !s.fixed_rounds; ++round)
    if (100.0 * fixed_right[round] / pairs >= s.right()) {
      s.fixed_rounds = round;
      s.fixed_right = 100.0 * fixed_right[round] / pairs;
      s.fixed_runs = static_cast<long long>(round * schedule.size());
    }
  return s;
}

Figures simulate(const Setup& setup) {
  set_state(setup);
  const auto robots = field(setup);
  const auto schedule = combinations(setup.duels ? 2 : 4);
  const std::vector<double> truth = expected(robots, schedule);
  // The same source text that row() writes for every robot.
  std::vector<std::string> sources(kRobots, "s");
  Figures f;
  for (int t = 0; t < setup.tournaments; ++t) {
    ArchiveTally tally;
    tally.terms = tournament_terms(ts, sources);
    read_archive_text(tally, archive(setup, robots, schedule, setup.seed * 1000003ULL + static_cast<unsigned>(t)));
    tally_tournament(f, tally_stats(tally, standings_of(ts)), truth);
  }
  if (f.intervals) f.half_width /= static_cast<double>(f.intervals);
  return f;
}

// spread, even_pair and seed are not in the text, so setups that differ only in these read alike.
std::string describe(const Setup& setup) {
  return std::string(setup.duels ? "Face2Face" : "four robots") + ", opponents " +
         (setup.opponents_matter ? "matter" : "do not matter") + (setup.x ? ", X mode" : "") + ", " +
         std::to_string(setup.matches) + " matches a combination, " + std::to_string(setup.tournaments) + " tournaments";
}

}  // namespace chance_sim
