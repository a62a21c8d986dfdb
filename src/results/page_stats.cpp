// The archive's rows gathered per combination, and the figures of the page.
#include "results/page_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/files.h"
#include "platform/robots.h"
#include "text/words.h"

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
  if (r.matches <= 0) return out;
  const double n = static_cast<double>(r.matches);
  out.mean = r.sum / n;
  out.low = out.high = out.mean;
  if (r.runs < 2) return out;
  out.known = true;
  const double spread = std::max(0.0, r.sum_sq - n * out.mean * out.mean);
  const double half = t975(r.runs - 1) * std::sqrt(spread / (static_cast<double>(r.runs - 1) * n));
  out.low = std::max(0.0, out.mean - half);
  out.high = std::min(100.0, out.mean + half);
  return out;
}

bool overlap(const Interval& a, const Interval& b) { return a.low <= b.high && b.low <= a.high; }

namespace {
// The archive's columns the page reads, by their header names.
enum Column { kMode, kPerRun, kPerCombination, kEntry, kRun, kRobot1 };
constexpr int kPositionColumns = 3;  // robot_N, wins_N, ties_N

std::vector<std::string> needed_columns() {
  std::vector<std::string> names = {"mode", "matches_per_run", "matches_per_combination", "entry", "run"};
  for (int p = 1; p <= 4; ++p)
    for (const char* what : {"robot_", "wins_", "ties_"}) names.push_back(what + std::to_string(p));
  return names;
}

std::optional<long long> number(const CsvRecord& record, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= record.size()) return std::nullopt;
  return parse_number(record[column]);
}

const std::string* text_at(const CsvRecord& record, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= record.size()) return nullptr;
  return &record[column];
}

// The robot of this tournament an archive name is, or -1.
int robot_named(const std::string& name) {
  const std::string key = platform::file_name_key(name);
  for (int r = 0; r < ts.numrob; ++r) {
    std::string own = ts.srob[r];
    if (!own.empty() && own.back() == ' ') own.pop_back();
    if (platform::file_name_key(own) == key) return r;
  }
  return -1;
}

// A row of a combination this tournament plays, in its mode and with its
// matches, or nothing.
std::optional<ArchiveRun> run_of(const ArchiveTally& tally, const CsvRecord& record) {
  const auto& col = tally.columns;
  const int width = entry_width();
  if (number(record, col[kMode]) != (ts.f2f ? 2 : 4)) return std::nullopt;
  if (number(record, col[kPerRun]) != ts.numinc) return std::nullopt;
  if (number(record, col[kPerCombination]) != static_cast<long long>(ts.numinc) * ts.rep) return std::nullopt;
  ArchiveRun run;
  run.width = width;
  const auto entry = number(record, col[kEntry]);
  const auto run_number = number(record, col[kRun]);
  if (!entry || !run_number) return std::nullopt;
  run.entry = *entry;
  run.run = *run_number;
  std::uint32_t seen = 0;
  int lowest = kMaxRobots;
  for (int p = 0; p < width; ++p) {
    const int at = kRobot1 + p * kPositionColumns;
    const std::string* name = text_at(record, col[at]);
    const auto wins = number(record, col[at + 1]);
    const auto ties = number(record, col[at + 2]);
    if (!name || !wins || !ties || *wins < 0 || *ties < 0 || *wins + *ties > ts.numinc) return std::nullopt;
    const int r = robot_named(*name);
    if (r < 0 || (seen & (1u << r))) return std::nullopt;
    seen |= 1u << r;
    lowest = std::min(lowest, r);
    run.robot[p] = r;
    run.wins[p] = *wins;
    run.ties[p] = *ties;
  }
  // Only the combinations the schedule holds: the lowest robot below the limit.
  if (ts.limrob > 0 && lowest >= ts.limrob) return std::nullopt;
  return run;
}

std::uint32_t combination(const ArchiveRun& run) {
  std::uint32_t bits = 0;
  for (int p = 0; p < run.width; ++p) bits |= 1u << run.robot[p];
  return bits;
}

double run_efficiency(long long wins, long long ties, long long matches) {
  if (matches <= 0 || ts.win == 0) return 0;
  return (static_cast<double>(ts.pari) * static_cast<double>(ties) / ts.win + static_cast<double>(wins)) * 100.0 /
         static_cast<double>(matches);
}

// Adds one run to its group; the run's positions follow the group's.
void add_run(RunGroup& group, const ArchiveRun& run) {
  const long long n = ts.numinc;
  std::array<int, 4> at{};  // the group position of each run position
  for (int p = 0; p < run.width; ++p)
    for (int q = 0; q < group.width; ++q)
      if (group.robot[q] == run.robot[p]) at[p] = q;
  std::array<long long, 4> points{};
  for (int p = 0; p < run.width; ++p) {
    RobotRuns& r = group.runs[at[p]];
    const double e = run_efficiency(run.wins[p], run.ties[p], n);
    r.matches += n;
    r.wins += run.wins[p];
    r.ties += run.ties[p];
    r.runs += 1;
    r.sum += static_cast<double>(n) * e;
    r.sum_sq += static_cast<double>(n) * e * e;
    points[p] = static_cast<long long>(ts.win) * run.wins[p] + static_cast<long long>(ts.pari) * run.ties[p];
  }
  for (int p = 0; p < run.width; ++p)
    for (int q = 0; q < run.width; ++q) {
      if (p == q) continue;
      Pair& pair = group.pairs[at[p]][at[q]];
      pair.wins += run.wins[p];
      pair.ties += run.ties[p];
      pair.matches += n;
      pair.both += 1;
      pair.more += points[p] > points[q];
    }
  group.last_run = run.run;
  group.count += 1;
}

bool whole(const RunGroup& group) { return group.first_run == 1 && group.count == ts.rep; }

void close_open(ArchiveTally& tally) {
  if (tally.open && whole(*tally.open)) tally.groups[tally.open->combination] = *tally.open;
  tally.open.reset();
}

void take_run(ArchiveTally& tally, const ArchiveRun& run) {
  const std::uint32_t bits = combination(run);
  RunGroup* open = tally.open ? &*tally.open : nullptr;
  if (!open || open->combination != bits || open->entry != run.entry || run.run != open->last_run + 1) {
    close_open(tally);
    RunGroup group;
    group.combination = bits;
    group.entry = run.entry;
    group.first_run = run.run;
    group.width = run.width;
    group.robot = run.robot;
    tally.open = group;
  }
  add_run(*tally.open, run);
}

void take_header(ArchiveTally& tally, const CsvRecord& header) {
  tally.columns.clear();
  tally.readable = true;
  for (const std::string& name : needed_columns()) {
    const auto at = std::find(header.begin(), header.end(), name);
    tally.columns.push_back(at == header.end() ? -1 : static_cast<int>(at - header.begin()));
  }
  // The groups this tournament's mode reads must be there.
  const std::size_t needed = kRobot1 + static_cast<std::size_t>(entry_width()) * kPositionColumns;
  for (std::size_t c = 0; c < needed; ++c) tally.readable = tally.readable && tally.columns[c] >= 0;
}

std::string first_line(std::string_view bytes) {
  const auto end = bytes.find('\n');
  return end == std::string_view::npos ? std::string() : std::string(bytes.substr(0, end + 1));
}

// Starts the tally again when the archive is new to it: another header, or
// shorter than what was read (a file cut back or replaced).
void check_start(ArchiveTally& tally, const std::string& header, std::size_t size) {
  if (header.empty() || header != tally.header || size < tally.offset) {
    tally = ArchiveTally{};
    tally.header = header;
  }
}

// Reads the archive's bytes from tally.offset on.
void take_tail(ArchiveTally& tally, std::string_view tail) {
  if (tally.header.empty()) return;
  CsvRead read = read_csv(tail);
  std::size_t first = 0;
  if (tally.offset == 0 && !read.records.empty()) {
    take_header(tally, read.records.front());
    first = 1;
  }
  tally.offset += read.used;
  if (!tally.readable) return;
  for (std::size_t i = first; i < read.records.size(); ++i)
    if (auto run = run_of(tally, read.records[i])) take_run(tally, *run);
}
}  // namespace

void read_archive_text(ArchiveTally& tally, const std::string& bytes) {
  check_start(tally, first_line(bytes), bytes.size());
  take_tail(tally, std::string_view(bytes).substr(tally.offset));
}

void read_archive(ArchiveTally& tally, const std::string& path) {
  platform::FilePtr fp(platform::open_file(path, "rbo"));
  const long long size = fp ? platform::file_size(fp.get()) : -1;
  if (size < 0) {
    tally = ArchiveTally{};
    return;
  }
  std::string bytes;
  char buffer[65536];
  std::size_t got;
  // The header line first; then the rest, from where the last read ended.
  while (bytes.find('\n') == std::string::npos && (got = std::fread(buffer, 1, sizeof buffer, fp.get())) > 0)
    bytes.append(buffer, got);
  check_start(tally, first_line(bytes), static_cast<std::size_t>(size));
  if (tally.offset > 0) {
    bytes.clear();
    if (std::fseek(fp.get(), static_cast<long>(tally.offset), SEEK_SET) != 0) {
      tally = ArchiveTally{};
      return;
    }
  }
  while ((got = std::fread(buffer, 1, sizeof buffer, fp.get())) > 0) bytes.append(buffer, got);
  if (std::ferror(fp.get())) {
    tally = ArchiveTally{};
    return;
  }
  take_tail(tally, bytes);
}

PageStats tally_stats(const ArchiveTally& tally) {
  PageStats stats;
  auto add_group = [&stats](const RunGroup& group) {
    for (int p = 0; p < group.width; ++p) {
      RobotRuns& r = stats.robots[group.robot[p]];
      const RobotRuns& g = group.runs[p];
      r.matches += g.matches;
      r.wins += g.wins;
      r.ties += g.ties;
      r.runs += g.runs;
      r.sum += g.sum;
      r.sum_sq += g.sum_sq;
      for (int q = 0; q < group.width; ++q) {
        if (p == q) continue;
        Pair& pair = stats.pairs[group.robot[p]][group.robot[q]];
        const Pair& gp = group.pairs[p][q];
        pair.wins += gp.wins;
        pair.ties += gp.ties;
        pair.matches += gp.matches;
        pair.more += gp.more;
        pair.both += gp.both;
      }
    }
  };
  for (const auto& [bits, group] : tally.groups)
    if (!tally.open || tally.open->combination != bits) add_group(group);
  if (tally.open) add_group(*tally.open);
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
