// The archive's rows gathered per combination, and the figures of the page.
#include "results/page_stats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string_view>

#include "platform/files.h"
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
  const double half = t975(std::max(1LL, static_cast<long long>(c.df))) * std::sqrt(c.variance);
  out.low = std::max(0.0, out.mean - half);
  out.high = std::min(100.0, out.mean + half);
  return out;
}

Difference difference(const PageStats& stats, int a, int b) {
  const RobotRuns &ra = stats.robots[a], &rb = stats.robots[b];
  return difference(chance(ra.cells), chance(rb.cells), covariance(stats.pairs[a][b].shared, ra.matches, rb.matches));
}

bool ranking_settled(const PageStats& stats, const std::vector<int>& order, double confidence, int look, int looks) {
  const double needed = look_confidence(confidence, look, looks);
  for (std::size_t p = 0; p + 1 < order.size(); ++p)
    if (probability_above(difference(stats, order[p], order[p + 1])) < needed) return false;
  return true;
}

namespace {
// What a tie scores in a match, a win scoring 1.
double tie_score() { return ts.win > 0 ? static_cast<double>(ts.pari) / ts.win : 0; }

// Adds one run of width robots to the robots' counts and the pairs'.
void add_run(PageStats& stats, const ArchivedRun& run, int width) {
  const long long n = run.matches;
  std::array<long long, 4> points{};
  for (int p = 0; p < width; ++p) {
    RobotRuns& r = stats.robots[run.robot[p]];
    r.matches += n;
    r.wins += run.wins[p];
    r.ties += run.ties[p];
    r.runs += 1;
    points[p] = static_cast<long long>(ts.win) * run.wins[p] + static_cast<long long>(ts.pari) * run.ties[p];
  }
  for (int p = 0; p < width; ++p)
    for (int q = 0; q < width; ++q) {
      if (p == q) continue;
      Pair& pair = stats.pairs[run.robot[p]][run.robot[q]];
      pair.wins += run.wins[p];
      pair.ties += run.ties[p];
      pair.matches += n;
      pair.both += 1;
      pair.more += points[p] > points[q];
    }
}

// The fewest matches of a run in which the robots at p and q tied
// together, as its totals allow: in a duel a tie is both robots'; with four
// a robot's ties fall in matches that neither of the two won.
long long tied_together(const ArchivedRun& run, int p, int q, int width) {
  if (width == 2) return std::min(run.ties[p], run.ties[q]);
  const long long others = run.matches - run.wins[p] - run.wins[q];
  return std::max(0LL, static_cast<long long>(run.ties[p]) + run.ties[q] - others);
}

// Adds the runs of one combination: the counts, each robot's cell and what
// each pair shares. The runs may name the robots in different orders.
void add_combination(PageStats& stats, std::uint32_t combination, const std::vector<ArchivedRun>& runs, int width) {
  std::array<int, 4> members{};
  for (int r = 0, k = 0; k < width && r < kMaxRobots; ++r)
    if (combination >> r & 1u) members[k++] = r;
  const auto index = [&members](int robot) {
    return static_cast<int>(std::find(members.begin(), members.end(), robot) - members.begin());
  };
  const double tie = tie_score();
  std::array<Cell, 4> cells{};
  std::array<std::array<double, 4>, 4> products{};
  for (const ArchivedRun& run : runs) {
    add_run(stats, run, width);
    for (int p = 0; p < width; ++p) {
      Cell& cell = cells[index(run.robot[p])];
      cell.matches += run.matches;
      cell.sum += run.wins[p] + tie * run.ties[p];
      cell.sum_sq += run.wins[p] + tie * tie * run.ties[p];
      for (int q = 0; q < width; ++q)
        if (q != p) products[index(run.robot[p])][index(run.robot[q])] += tie * tie * tied_together(run, p, q, width);
    }
  }
  for (int k = 0; k < width; ++k) {
    stats.robots[members[k]].cells.push_back(cells[k]);
    for (int l = 0; l < width; ++l)
      if (l != k) add_shared(stats.pairs[members[k]][members[l]].shared, cells[k].matches, cells[k].sum, cells[l].sum, products[k][l]);
  }
}

// Starts the tally again, with its sources.
void restart(ArchiveTally& tally) {
  std::vector<std::string> sources = std::move(tally.sources);
  tally = ArchiveTally{};
  tally.sources = std::move(sources);
}

// Starts the tally again unless the archive still begins with the header
// row read so far and is no shorter than what was read (not cut back, not
// replaced); start holds its first bytes, as many as that header row has.
void check_start(ArchiveTally& tally, std::string_view start, std::size_t size) {
  if (tally.header.empty() || start != tally.header || size < tally.offset) restart(tally);
}

// Reads the archive's bytes from tally.offset on.
void take_tail(ArchiveTally& tally, std::string_view tail) {
  std::size_t at = 0;
  std::vector<std::string> fields;
  if (tally.offset == 0) {
    if (!csv::next_record(tail, at, fields)) return;
    tally.header = std::string(tail.substr(0, at));
    tally.readable = is_archive_header(fields);
    tally.terms = tournament_terms(tally.sources);
  }
  if (tally.readable)
    for (csv::Line read; (read = csv::next_line(tail, at, fields)) != csv::Line::torn;)
      if (read == csv::Line::whole && !row_fault(fields)) take_row(tally.sets, tally.terms, fields);
  tally.offset += at;
}
}  // namespace

void read_archive_text(ArchiveTally& tally, const std::string& bytes) {
  const std::string_view all(bytes);
  check_start(tally, all.substr(0, tally.header.size()), all.size());
  take_tail(tally, all.substr(tally.offset));
}

void read_archive(ArchiveTally& tally, const std::string& path) {
  platform::FilePtr fp(platform::open_file(path, "rbo"));
  const long long size = fp ? platform::file_size(fp.get()) : -1;
  if (size < 0) {
    restart(tally);
    return;
  }
  // Only the bytes of the header row read so far, to compare; then the
  // rest from where the last read ended (from the start when it starts again).
  std::string start(tally.header.size(), '\0');
  start.resize(std::fread(start.data(), 1, start.size(), fp.get()));
  check_start(tally, start, static_cast<std::size_t>(size));
  if (!tally.header.empty() && !tally.readable) return;  // no archive: nothing more to read
  if (std::fseek(fp.get(), static_cast<long>(tally.offset), SEEK_SET) != 0) {
    restart(tally);
    return;
  }
  std::string bytes;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, fp.get())) > 0) bytes.append(buffer, got);
  if (std::ferror(fp.get())) {
    restart(tally);
    return;
  }
  take_tail(tally, bytes);
}

PageStats tally_stats(const ArchiveTally& tally) {
  PageStats stats;
  const int width = entry_width();
  const auto add_set = [&stats, width](std::uint32_t combination, const std::vector<ArchivedRun>& runs) {
    // Only the combinations the schedule holds: the lowest robot below the limit.
    if (ts.limrob > 0 && std::countr_zero(combination) >= ts.limrob) return;
    add_combination(stats, combination, runs, width);
  };
  for (const auto& [combination, runs] : tally.sets.complete) add_set(combination, runs);
  if (tally.sets.growing) add_set(tally.sets.growing, tally.sets.open.at(tally.sets.growing).runs);
  stats.matches_standings = tally.readable;
  for (int r = 0; r < ts.numrob; ++r) {
    const auto& d = ts.data[r];
    const RobotRuns& a = stats.robots[r];
    stats.archive_matches += a.matches;
    stats.standings_matches += d[kPlayed];
    stats.matches_standings =
        stats.matches_standings && a.matches == d[kPlayed] && a.wins == d[kWon] && a.ties == d[kTied];
  }
  return stats;
}
