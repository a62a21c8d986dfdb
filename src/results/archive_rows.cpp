#include "results/archive_rows.h"

#include <cstdint>
#include <optional>

#include "platform/robots.h"
#include "text/csv.h"
#include "text/words.h"

namespace {
bool is_header(const std::vector<std::string>& fields) {
  std::size_t at = 0;
  std::vector<std::string> header;
  const std::string line = std::string(kArchiveHeader) + "\n";
  return csv::next_record(line, at, header) && fields == header;
}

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

// The runs of one entry are archived one after another, run 1 first: a set
// is complete when its runs 1 to n follow each other for one entry.
void collect_sets(std::string_view content, std::size_t at, const ArchiveTerms& terms, ArchiveScan& scan) {
  if (terms.per_combination < 1 || static_cast<std::size_t>(terms.robots) > terms.names.size()) return;
  const long long runs = terms.x ? terms.per_combination : 1;
  struct Open {
    long long entry = 0, next = 1;
    std::vector<ArchivedRun> runs;
  };
  std::map<std::uint32_t, Open> open;
  std::vector<std::string> fields;
  while (csv::next_record(content, at, fields)) {
    auto row = fitting_row(fields, terms, runs);
    if (!row || scan.sets.count(row->combination)) continue;
    Open& set = open[row->combination];
    if (row->run == 1) {
      set = Open{row->entry, 1, {}};
    } else if (set.runs.empty() || set.entry != row->entry || set.next != row->run) {
      set.runs.clear();
      continue;
    }
    set.runs.push_back(row->counted);
    set.next = row->run + 1;
    if (static_cast<long long>(set.runs.size()) == runs) {
      scan.sets[row->combination] = std::move(set.runs);
      open.erase(row->combination);
    }
  }
}
}  // namespace

ArchiveScan scan_archive(std::string_view content, const ArchiveTerms* terms) {
  ArchiveScan scan;
  std::size_t at = 0;
  std::vector<std::string> fields;
  if (!csv::next_record(content, at, fields)) {
    // Empty, or the header row torn as the file was made.
    const std::string header = std::string(kArchiveHeader) + std::string(csv::kLineEnd);
    scan.ours = header.starts_with(content);
    return scan;
  }
  if (!is_header(fields)) return scan;
  scan.ours = true;
  scan.complete = at;
  for (std::size_t end = at; csv::next_record(content, end, fields);) scan.complete = end;
  if (terms) collect_sets(content, at, *terms, scan);
  return scan;
}
