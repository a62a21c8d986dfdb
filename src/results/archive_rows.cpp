#include "results/archive_rows.h"

#include <cstdint>
#include <optional>

#include "platform/files.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "results/report.h"
#include "text/csv.h"
#include "text/digest.h"
#include "text/words.h"

namespace {
std::optional<long long> number(const std::string& text, long long low, long long high) {
  auto value = parse_number(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

int robot_of(const ArchiveTerms& terms, const std::string& name, const std::string& source) {
  const std::string key = platform::file_name_key(name);
  for (std::size_t r = 0; r < terms.names.size(); ++r)
    if (terms.names[r] == key && terms.sources[r] == source) return static_cast<int>(r);
  return -1;
}

// A row that fits the tournament: its combination, entry, run and results.
struct Row {
  std::uint32_t combination = 0;
  long long entry = 0, run = 0;
  ArchivedRun counted;
};

std::optional<Row> fitting_row(const std::vector<std::string>& f, const ArchiveTerms& terms, long long runs) {
  if (f.size() != kArchiveFields || f[1] != std::to_string(terms.robots)) return std::nullopt;
  const long long per_run = terms.x ? 1 : terms.per_combination;
  Row row;
  auto matches = number(f[2], per_run, per_run);
  auto combination = number(f[3], terms.per_combination, terms.per_combination);
  auto entry = number(f[4], 1, INT64_MAX / 2);
  auto run = number(f[5], 1, runs);
  if (!matches || !combination || !entry || !run) return std::nullopt;
  row.entry = *entry;
  row.run = *run;
  row.counted.matches = *matches;
  for (int p = 0; p < 4; ++p) {
    const std::size_t g = kArchiveLead + kArchiveGroup * static_cast<std::size_t>(p);
    if (p >= terms.robots) {
      for (std::size_t i = g; i < g + kArchiveGroup; ++i)
        if (!f[i].empty()) return std::nullopt;
      continue;
    }
    const int robot = robot_of(terms, f[g], f[g + 1]);
    auto wins = number(f[g + 2], INT32_MIN, INT32_MAX);
    auto ties = number(f[g + 3], INT32_MIN, INT32_MAX);
    if (robot < 0 || !wins || !ties || (row.combination >> robot & 1u)) return std::nullopt;
    row.combination |= 1u << robot;
    row.counted.robot[p] = robot;
    row.counted.wins[p] = static_cast<std::int32_t>(*wins);
    row.counted.ties[p] = static_cast<std::int32_t>(*ties);
  }
  return row;
}
}  // namespace

bool is_archive_header(const std::vector<std::string>& fields) {
  std::size_t at = 0;
  std::vector<std::string> header;
  const std::string line = std::string(kArchiveHeader) + "\n";
  return csv::next_record(line, at, header) && fields == header;
}

// The runs of one entry are archived one after another, run 1 first: a set
// is complete when its runs 1 to n follow each other for one entry.
void take_row(ArchiveSets& sets, const ArchiveTerms& terms, const std::vector<std::string>& fields) {
  if (terms.per_combination < 1 || static_cast<std::size_t>(terms.robots) > terms.names.size() ||
      terms.sources.size() != terms.names.size())
    return;
  const long long runs = terms.x ? terms.per_combination : 1;
  auto row = fitting_row(fields, terms, runs);
  if (!row) return;
  sets.growing = 0;
  if (sets.complete.count(row->combination)) return;
  ArchiveSets::Open& set = sets.open[row->combination];
  if (row->run == 1) {
    set = ArchiveSets::Open{row->entry, 1, {}};
  } else if (set.runs.empty() || set.entry != row->entry || set.next != row->run) {
    set.runs.clear();
    return;
  }
  set.runs.push_back(row->counted);
  set.next = row->run + 1;
  if (static_cast<long long>(set.runs.size()) == runs) {
    sets.complete[row->combination] = std::move(set.runs);
    sets.open.erase(row->combination);
    return;
  }
  sets.growing = row->combination;
}

std::optional<std::string> row_fault(const std::vector<std::string>& f) {
  if (f.size() != kArchiveFields)
    return std::to_string(f.size()) + " campi invece di " + std::to_string(kArchiveFields);
  const int robots = f[1] == "2" ? 2 : f[1] == "4" ? 4 : 0;
  if (robots == 0) return "mode \"" + f[1] + "\" non e' 2 ne' 4";
  const auto per_run = number(f[2], 1, INT32_MAX);
  if (!per_run) return "matches_per_run \"" + f[2] + "\" non e' un numero di partite";
  for (int p = 0; p < robots; ++p) {
    const std::size_t g = kArchiveLead + kArchiveGroup * static_cast<std::size_t>(p);
    const auto wins = number(f[g + 2], INT32_MIN, INT32_MAX), ties = number(f[g + 3], INT32_MIN, INT32_MAX);
    if (!wins || !ties) return "wins_" + std::to_string(p + 1) + " o ties_" + std::to_string(p + 1) + " non e' un numero";
    const RunResult result{static_cast<std::int32_t>(*wins), static_cast<std::int32_t>(*ties)};
    if (!possible_result(result, *per_run))
      return "risultati impossibili per " + f[g] + ": " + f[g + 2] + " vinte e " + f[g + 3] + " patte su " + f[2] +
             " partite";
  }
  return std::nullopt;
}

// Only the last row can be torn, by a power cut as it was written; a
// middle row that is no archive row is passed over, and said, so that one
// spoiled row costs only itself.
ArchiveScan scan_archive(std::string_view content, const ArchiveTerms* terms) {
  ArchiveScan scan;
  std::size_t at = 0;
  std::vector<std::string> fields;
  if (csv::next_line(content, at, fields) == csv::Line::torn) {
    // Empty, or the header row torn as the file was made.
    const std::string header = std::string(kArchiveHeader) + std::string(csv::kLineEnd);
    scan.ours = header.starts_with(content);
    return scan;
  }
  if (!is_archive_header(fields)) return scan;
  scan.ours = true;
  ArchiveSets sets;
  long line = 1;
  for (scan.complete = at;; scan.complete = at) {
    const csv::Line read = csv::next_line(content, at, fields);
    if (read == csv::Line::torn) break;
    ++line;
    std::optional<std::string> fault =
        read == csv::Line::unclosed ? std::optional<std::string>("virgolette aperte e mai chiuse") : row_fault(fields);
    if (fault)
      scan.skipped.push_back({line, *fault});
    else if (terms)
      take_row(sets, *terms, fields);
  }
  scan.sets = std::move(sets.complete);
  return scan;
}

Found<ArchiveScan> read_archive_rows(const std::string& name, std::string_view content, const ArchiveTerms* terms) {
  ArchiveScan scan = scan_archive(content, terms);
  if (!scan.ours)
    return Failure{"\nIl file " + name + " non e' un archivio dei risultati\n",
                   at_place(name, 1, "la prima riga non e' " + std::string(kArchiveHeader))};
  return scan;
}

std::optional<std::string> source_fingerprint(int robot) {
  const std::string path = ts.dirstring + build::separator + platform::robot_file(ts.srob[robot]);
  platform::FilePtr fp(platform::open_file(path, "rb"));
  if (!fp) return std::nullopt;
  return sha256_hex(fp.get());
}

ArchiveTerms tournament_terms(std::vector<std::string> sources) {
  ArchiveTerms terms;
  terms.robots = entry_width();
  // X mode asks for ts.numinc single-match runs; once they are set up, for
  // ts.rep runs of ts.numinc (one) match each.
  terms.per_combination = ts.rep == 0 ? ts.numinc : static_cast<long long>(ts.numinc) * ts.rep;
  terms.x = ts.rep != 1;
  for (int r = 0; r < ts.numrob; ++r) terms.names.push_back(platform::file_name_key(engine_name(r)));
  terms.sources = std::move(sources);
  return terms;
}
