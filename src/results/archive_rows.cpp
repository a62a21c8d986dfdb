/*
 * Turns the text of a results archive into sums per combination of robots for one tournament.
 * ArchiveReader takes the bytes in pieces; take_line accepts the header, checks the rows with
 * row_fault and, when it has terms, gives the sound ones to take_row. take_row keeps a row only if
 * its settings, robots and source fingerprints are the tournament's, gathers X-mode runs in
 * ArchiveSets::open, and gives a whole set to complete_set, which refuses copies and adds the rest
 * to the combination. The last feed must be followed by finish, which judges a file without one
 * whole line. tournament_terms builds the terms that rows are compared with.
 */
#include "results/archive_rows.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>

#include "model/settings.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "results/report.h"
#include "text/csv.h"
#include "text/digest.h"
#include "text/words.h"

namespace {
// Both bounds are included, so passing the same value twice demands exactly that value, as
// fitting_row does for the matches.
std::optional<long long> number(std::string_view text, long long low, long long high) {
  auto value = parse_number(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// Compares the text with the number's own digits, so another spelling does not pass: for 4, "4" is
// accepted and "04" is not.
bool says(std::string_view text, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return text == std::string_view(digits, static_cast<std::size_t>(end - digits));
}

// Name and fingerprint must both match: a robot whose source has changed since the row was written
// gives -1, and its old rows no longer fit. The name goes through file_name_key because
// terms.names holds such keys.
int robot_of(const ArchiveTerms& terms, std::string_view name, std::string_view source) {
  const std::string key = platform::file_name_key(std::string(name));
  for (std::size_t r = 0; r < terms.names.size(); ++r)
    if (terms.sources[r] == source && terms.names[r] == key) return static_cast<int>(r);
  return -1;
}

// The second of an archive row's time, YYYY-MM-DDTHH:MM:SSZ, counted from
// 1970 in UTC; -1 for any other text.
long long archived_second(std::string_view t) {
  // A field that is no number or is negative becomes -1, which the range checks below refuse.
  const auto digits = [t](std::size_t at, std::size_t n) -> long long {
    auto v = at + n <= t.size() ? parse_number(t.substr(at, n)) : std::nullopt;
    return v && *v >= 0 ? *v : -1;
  };
  if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != 'Z')
    return -1;
  const long long y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2), h = digits(11, 2), mi = digits(14, 2),
                  sec = digits(17, 2);
  // Second 60 is let through for leap seconds; it counts as the first second of the next minute.
  if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 60)
    return -1;
  // Days from the civil date (March-based years).
  const long long ya = mo <= 2 ? y - 1 : y, era = ya / 400, yoe = ya - era * 400;
  // The year starts in March here, so that a leap day comes last and shifts no other month. For
  // 2024-03-01, ya is 2024, era 5, yoe 24, doy 0 and doe 8766, and days comes to 730485 + 8766 -
  // 719468 = 19783.
  const long long doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1, doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = era * 146097 + doe - 719468;
  return ((days * 24 + h) * 60 + mi) * 60 + sec;
}

// Folds a run's robots in order and their results into a set's likeness.
std::uint64_t fold_alike(std::uint64_t alike, const ArchivedRun& run, int width) {
  // Each step depends on the value so far, so the order counts: the same robots and results in
  // other places give another likeness.
  const auto mix = [&alike](long long v) {
    alike ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ULL + (alike << 6) + (alike >> 2);
  };
  mix(run.matches);
  for (int p = 0; p < width; ++p) {
    mix(run.robot[p]);
    mix(run.wins[p]);
    mix(run.ties[p]);
  }
  return alike;
}

// A row that fits the tournament: its combination, entry, run and results.
struct Row {
  // Bit r stands for the robot at index r of the terms: robots 0 and 2 give 5.
  std::uint32_t combination = 0;
  long long entry = 0, run = 0;
  long long second = -1;
  ArchivedRun counted;
};

std::optional<Row> fitting_row(const RowFields& f, const ArchiveTerms& terms, long long runs) {
  if (f.size() != kArchiveFields || !says(f[1], terms.robots)) return std::nullopt;
  // An X-mode row holds one match, any other row the whole combination's matches; a row archived
  // under other settings is refused here.
  const long long per_run = terms.x ? 1 : terms.per_combination;
  Row row;
  auto matches = number(f[2], per_run, per_run);
  auto combination = number(f[3], terms.per_combination, terms.per_combination);
  auto entry = number(f[4], 1, INT64_MAX / 2);
  auto run = number(f[5], 1, runs);
  if (!matches || !combination || !entry || !run) return std::nullopt;
  row.entry = *entry;
  row.run = *run;
  row.second = archived_second(f[0]);
  row.counted.matches = *matches;
  for (int p = 0; p < 4; ++p) {
    const std::size_t g = kArchiveLead + kArchiveGroup * static_cast<std::size_t>(p);
    if (p >= terms.robots) {
      // Rows have the same number of fields in both modes, so the groups a duel does not use must
      // be empty.
      for (std::size_t i = g; i < g + kArchiveGroup; ++i)
        if (!f[i].empty()) return std::nullopt;
      continue;
    }
    const int robot = robot_of(terms, f[g], f[g + 1]);
    auto wins = number(f[g + 2], INT32_MIN, INT32_MAX);
    auto ties = number(f[g + 3], INT32_MIN, INT32_MAX);
    // A bit already set means the same robot twice in one row. The test for robot < 0 comes first,
    // since a shift by -1 is undefined.
    if (robot < 0 || !wins || !ties || (row.combination >> robot & 1u)) return std::nullopt;
    row.combination |= 1u << robot;
    row.counted.robot[p] = robot;
    row.counted.wins[p] = static_cast<std::int32_t>(*wins);
    row.counted.ties[p] = static_cast<std::int32_t>(*ties);
  }
  return row;
}

// What a tie scores in a match, a win scoring 1.
double tie_score(Scoring scoring) { return scoring.win > 0 ? static_cast<double>(scoring.pari) / scoring.win : 0; }

// The fewest matches of a run in which the robots at p and q tied
// together, as its totals allow: in a duel a tie is both robots'; with four
// a robot's ties fall in matches that neither of the two won.
long long tied_together(const ArchivedRun& run, int p, int q, int width) {
  if (width == 2) return std::min(run.ties[p], run.ties[q]);
  const long long others = run.matches - run.wins[p] - run.wins[q];
  // With 10 matches, 3 won by p and 2 by q, 5 are left for their ties; 4 ties and 3 ties cannot
  // fit in those 5 without sharing at least 2.
  return std::max(0LL, static_cast<long long>(run.ties[p]) + run.ties[q] - others);
}

// A set completes: its combination counts it, unless it is a copy of one
// taken in the same second; then the line of that one.
std::optional<long> complete_set(ArchiveSets& sets, std::uint32_t combination, const SetSums& set, SetMark mark,
                                 int width, const SetCompleted& completed) {
  CombinationRuns& held = sets.combinations[combination];
  // Only marks of the same second are kept, so the list stays short and a copy is looked for only
  // among sets that ended in that second.
  std::erase_if(held.latest, [&mark](const SetMark& m) { return m.second != mark.second; });
  // A time that could not be read is -1 and proves nothing, so such a set is never taken for a
  // copy. A copy returns before any sum is touched.
  for (const SetMark& m : held.latest)
    if (mark.second >= 0 && m.alike == mark.alike) return m.line;
  held.latest.push_back(mark);
  // Called before the set is added, so the callback sees the combination's sums as they were
  // without it.
  if (completed) completed(combination, held, set);
  if (held.sets++ == 0) held.first = set;
  add_sums(held.every, set, width);
  return std::nullopt;
}
}  // namespace

void add_run(SetSums& sums, std::uint32_t combination, const ArchivedRun& run, int width, Scoring scoring) {
  // A robot's place in the sums is its rank among the combination's robots, not its position in
  // the run, so runs with another order add up in the same cells. With robots 1, 3, 4 and 6
  // (combination 90), robot 4 has two members below it and gets place 2.
  const auto member = [combination](int robot) { return std::popcount(combination & ((1u << robot) - 1)); };
  const double tie = tie_score(scoring);
  std::array<long long, 4> points{};
  sums.runs += 1;
  sums.matches += run.matches;
  for (int p = 0; p < width; ++p) {
    const int k = member(run.robot[p]);
    sums.wins[k] += run.wins[p];
    sums.ties[k] += run.ties[p];
    Cell& cell = sums.cells[k];
    cell.matches += run.matches;
    cell.sum += run.wins[p] + tie * run.ties[p];
    // A win scores 1 and its square is 1, so only ties need squaring. With 3 points a win and 1 a
    // tie, 6 wins and 3 ties give a sum of 7 and a sum of squares of 6 + 1/3.
    cell.sum_sq += run.wins[p] + tie * tie * run.ties[p];
    points[p] = static_cast<long long>(scoring.win) * run.wins[p] + static_cast<long long>(scoring.pari) * run.ties[p];
  }
  for (int p = 0; p < width; ++p)
    for (int q = 0; q < width; ++q) {
      if (q == p) continue;
      const int k = member(run.robot[p]), l = member(run.robot[q]);
      // When one of the two wins, the other scores nothing and the product is zero, so only
      // matches both tied add to it. As tied_together gives the fewest such matches, this is a
      // lower bound.
      sums.products[k][l] += tie * tie * tied_together(run, p, q, width);
      // Counts runs, not matches, in which k outscored l; equal points count for neither. The
      // points are whole numbers, so the comparison has no rounding.
      sums.more[k][l] += points[p] > points[q];
    }
}

// Both sums must belong to the same combination, because their indexes are ranks within it.
void add_sums(SetSums& sums, const SetSums& more, int width) {
  sums.runs += more.runs;
  sums.matches += more.matches;
  for (int k = 0; k < width; ++k) {
    sums.wins[k] += more.wins[k];
    sums.ties[k] += more.ties[k];
    sums.cells[k].matches += more.cells[k].matches;
    sums.cells[k].sum += more.cells[k].sum;
    sums.cells[k].sum_sq += more.cells[k].sum_sq;
    for (int l = 0; l < width; ++l) {
      sums.products[k][l] += more.products[k][l];
      sums.more[k][l] += more.more[k][l];
    }
  }
}

// The expected header is split once by the same CSV reader as the rows, so fields are compared,
// not raw text. The comparison also fails when the number of columns differs.
bool is_archive_header(const RowFields& fields) {
  static const std::vector<std::string> header = [] {
    std::size_t at = 0;
    std::vector<std::string> f;
    csv::next_record(std::string(kArchiveHeader) + "\n", at, f);
    return f;
  }();
  return std::equal(fields.begin(), fields.end(), header.begin(), header.end());
}

// The runs of one entry are archived one after another, run 1 first: a set
// is complete when its runs 1 to n follow each other for one entry.
// A set it completes that copies one taken gives that one's line.
std::optional<long> take_row(ArchiveSets& sets, const ArchiveTerms& terms, const RowFields& fields, long line,
                             const SetCompleted& completed) {
  // Names and sources are read by the same index, so lists of unequal length take no row at all.
  if (terms.per_combination < 1 || static_cast<std::size_t>(terms.robots) > terms.names.size() ||
      terms.sources.size() != terms.names.size())
    return std::nullopt;
  const long long runs = terms.x ? terms.per_combination : 1;
  auto row = fitting_row(fields, terms, runs);
  if (!row) return std::nullopt;
  // Set again below only if this row leaves its set incomplete, so growing names the combination
  // whose set the last fitting row left open, or 0.
  sets.growing = 0;
  if (runs == 1) {
    SetSums set;
    add_run(set, row->combination, row->counted, terms.robots, terms.scoring);
    // The entry number starts the likeness, so equal results of two different entries in one
    // second are not taken for copies.
    const SetMark mark{fold_alike(static_cast<std::uint64_t>(row->entry), row->counted, terms.robots), row->second, line};
    return complete_set(sets, row->combination, set, mark, terms.robots, completed);
  }
  // Run 1 starts afresh and discards an unfinished set of the same combination. Sets are open per
  // combination, so rows of other combinations in between do no harm. With three runs, rows 1, 2,
  // 3 complete a set; after 1, 3 the set is dropped, and a later 2 finds nothing to continue.
  if (row->run == 1) {
    sets.open[row->combination] = ArchiveSets::Open{row->entry, 1, {}, static_cast<std::uint64_t>(row->entry)};
  } else if (auto open = sets.open.find(row->combination);
             open == sets.open.end() || open->second.entry != row->entry || open->second.next != row->run) {
    if (open != sets.open.end()) sets.open.erase(open);
    return std::nullopt;
  }
  ArchiveSets::Open& set = sets.open[row->combination];
  add_run(set.runs, row->combination, row->counted, terms.robots, terms.scoring);
  set.alike = fold_alike(set.alike, row->counted, terms.robots);
  set.next = row->run + 1;
  if (set.runs.runs < runs) {
    sets.growing = row->combination;
    return std::nullopt;
  }
  // Copied out first, because set refers into the map and the erase ends its life.
  const SetSums whole = set.runs;
  const SetMark mark{set.alike, row->second, line};
  sets.open.erase(row->combination);
  return complete_set(sets, row->combination, whole, mark, terms.robots, completed);
}

// Judges a row by itself, without the tournament's terms: a sound row of another tournament has no
// fault, and take_row later passes over it in silence. The field count is checked first because
// the other checks index into the row.
std::optional<std::string> row_fault(const RowFields& f) {
  if (f.size() != kArchiveFields)
    return std::to_string(f.size()) + " campi invece di " + std::to_string(kArchiveFields);
  const int robots = f[1] == "2" ? 2 : f[1] == "4" ? 4 : 0;
  if (robots == 0) return "mode \"" + std::string(f[1]) + "\" non e' 2 ne' 4";
  const auto per_run = number(f[2], 1, INT32_MAX);
  if (!per_run) return "matches_per_run \"" + std::string(f[2]) + "\" non e' un numero di partite";
  for (int p = 0; p < robots; ++p) {
    const std::size_t g = kArchiveLead + kArchiveGroup * static_cast<std::size_t>(p);
    const auto wins = number(f[g + 2], INT32_MIN, INT32_MAX), ties = number(f[g + 3], INT32_MIN, INT32_MAX);
    if (!wins || !ties) return "wins_" + std::to_string(p + 1) + " o ties_" + std::to_string(p + 1) + " non e' un numero";
    const RunResult result{static_cast<std::int32_t>(*wins), static_cast<std::int32_t>(*ties)};
    if (!possible_result(result, *per_run))
      return "risultati impossibili per " + std::string(f[g]) + ": " + std::string(f[g + 2]) + " vinte e " +
             std::string(f[g + 3]) + " patte su " + std::string(f[2]) + " partite";
  }
  return std::nullopt;
}

// Only the last row can be torn, by a power cut as it was written; a
// middle row that is no archive row is passed over, and said, so that one
// spoiled row costs only itself.
void ArchiveReader::take_line(std::string_view line) {
  const csv::Line read = split_.split(line);
  const RowFields& fields = split_.fields();
  // Zero until the header has been taken, which is how the first line is told from the rows.
  const std::size_t start = scan_.complete;
  ++scan_.lines;
  if (start == 0) {
    // The first line: the header row, or no archive of results.
    if (read != csv::Line::whole || !is_archive_header(fields)) {
      scan_.ours = false;
      done_ = true;
      return;
    }
    scan_.ours = true;
    scan_.head = line;
    scan_.complete = line.size();
    return;
  }
  // Both offsets move on even for a faulty row, so a spoiled row in the middle still counts as
  // part of the archive's whole rows.
  scan_.last_row = start;
  scan_.complete = start + line.size();
  std::optional<std::string> fault =
      read == csv::Line::unclosed ? std::optional<std::string>("virgolette aperte e mai chiuse") : row_fault(fields);
  if (fault)
    scan_.skipped.push_back({scan_.lines, *fault});
  else if (terms_)
    if (auto copied = take_row(scan_.sets, *terms_, fields, scan_.lines, completed_))
      scan_.skipped.push_back({scan_.lines, "la stessa partita della riga " + std::to_string(*copied) +
                                                ", giocata nello stesso secondo con i robot nello stesso ordine"});
}

void ArchiveReader::feed(std::string_view piece) {
  if (done_) return;
  feed_.feed(piece, [this](std::string_view line) {
    // One piece can hold many lines, and the first may already have ended the reading.
    if (!done_) take_line(line);
  });
}

void ArchiveReader::finish() {
  if (scan_.complete != 0 || done_) return;
  const std::string header = std::string(kArchiveHeader) + std::string(csv::kLineEnd);
  // With no whole line yet, an empty file or the beginning of a header still passes as an archive,
  // while complete stays 0.
  scan_.ours = header.starts_with(feed_.rest());
}

// Without terms the rows are only checked for faults and no set is taken.
ArchiveScan scan_archive(std::string_view content, const ArchiveTerms* terms) {
  ArchiveScan scan;
  ArchiveReader reader(scan, terms);
  reader.feed(content);
  reader.finish();
  return scan;
}

// Only a wrong first line is a failure; faulty rows stay listed in scan.skipped for the caller.
Found<ArchiveScan> archive_found(const std::string& name, ArchiveScan scan) {
  if (!scan.ours)
    return Failure{"\nIl file " + name + " non e' un archivio dei risultati\n",
                   at_place(name, 1, "la prima riga non e' " + std::string(kArchiveHeader))};
  return scan;
}

Found<ArchiveScan> read_archive_rows(const std::string& name, std::string_view content, const ArchiveTerms* terms) {
  return archive_found(name, scan_archive(content, terms));
}

std::string robot_source_path(const std::string& tournament_dir, const std::string& engine_name) {
  return tournament_dir + build::separator + platform::robot_file(engine_name);
}

std::optional<std::string> source_fingerprint(const std::string& path) {
  // Opened in binary, so the digest is of the bytes as stored, without line-end translation.
  platform::FilePtr fp(platform::open_file(path, "rb"));
  if (!fp) return std::nullopt;
  return sha256_hex(fp.get());
}

// names and sources must be in the same robot order: the shared index becomes the robot's bit in a
// combination.
ArchiveTerms tournament_terms(int width, Int numinc, Int rep, Scoring scoring, const std::vector<std::string>& names,
                              std::vector<std::string> sources) {
  ArchiveTerms terms;
  terms.robots = width;
  terms.per_combination = matches_per_combination(numinc, rep);
  terms.x = rep != 1;
  for (const std::string& name : names) terms.names.push_back(platform::file_name_key(name));
  terms.sources = std::move(sources);
  terms.scoring = scoring;
  return terms;
}

ArchiveTerms tournament_terms(const TournamentState& t, std::vector<std::string> sources) {
  std::vector<std::string> names;
  // The name ends at its first blank; without one, find gives npos and substr takes it whole.
  for (int r = 0; r < t.numrob; ++r) names.push_back(t.srob[r].substr(0, t.srob[r].find(' ')));
  return tournament_terms(entry_width(t), t.numinc, t.rep, {t.win, t.pari}, names, std::move(sources));
}
