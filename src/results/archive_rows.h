// The rows of a results archive as a new tournament reads them: the header
// row, where the complete rows end, and the combinations whose runs the
// archive holds as a complete set.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"

// The header row, without its line end.
inline constexpr std::string_view kArchiveHeader =
    "time,mode,matches_per_run,matches_per_combination,entry,run,"
    "robot_1,source_1,wins_1,ties_1,robot_2,source_2,wins_2,ties_2,"
    "robot_3,source_3,wins_3,ties_3,robot_4,source_4,wins_4,ties_4,log_offset,log_length";
// Fields of every row.
inline constexpr std::size_t kArchiveFields = 24;
// Fields before the first robot's group, and per group.
inline constexpr std::size_t kArchiveLead = 6;
inline constexpr std::size_t kArchiveGroup = 4;

// What the new tournament asks of an archived combination.
struct ArchiveTerms {
  int robots = 4;                 // per combination: 4, or 2 in Face2Face mode
  long long per_combination = 0;  // matches per combination
  bool x = false;                 // X mode: that many single-match runs
  // Per robot of the tournament: its engine name, as the platform compares
  // names, and the fingerprint of its source.
  std::vector<std::string> names, sources;
};

// One archived run as it counts: the tournament's robot at each position,
// with its wins and ties.
struct ArchivedRun {
  long long matches = 0;
  std::array<int, 4> robot{};
  std::array<std::int32_t, 4> wins{}, ties{};
};

// A middle row that is no archive row: passed over, and said.
struct SkippedRow {
  long line = 0;  // counted from 1, the header row's
  std::string why;
};

struct ArchiveScan {
  bool ours = false;          // empty, or headed by the header row (or a torn start of it)
  std::size_t complete = 0;   // bytes up to the end of the last complete row; 0 without a header row
  std::vector<SkippedRow> skipped;
  // For each combination (a bit per robot) the first complete set of runs.
  std::map<std::uint32_t, std::vector<ArchivedRun>> sets;
};

// Reads an archive's content; the sets only when terms are given.
ArchiveScan scan_archive(std::string_view content, const ArchiveTerms* terms);
// The same for the archive named name: what it holds, or why it is no
// archive of results.
Found<ArchiveScan> read_archive_rows(const std::string& name, std::string_view content, const ArchiveTerms* terms);

// Why a record cannot be an archive row of any tournament (its fields,
// or counts no run can have), or nothing.
std::optional<std::string> row_fault(const std::vector<std::string>& fields);
// Whether a record is the header row.
bool is_archive_header(const std::vector<std::string>& fields);

// The sets of runs as rows are taken one after another, in the archive's
// order: the combinations' first complete sets, and the sets still open.
struct ArchiveSets {
  struct Open {
    long long entry = 0, next = 1;
    std::vector<ArchivedRun> runs;
  };
  std::map<std::uint32_t, std::vector<ArchivedRun>> complete;
  std::map<std::uint32_t, Open> open;
  // The combination of the last row taken when its set is open, else 0.
  std::uint32_t growing = 0;
};
// Takes one row into its combination's set when it fits the terms and the
// combination has no complete set yet.
void take_row(ArchiveSets& sets, const ArchiveTerms& terms, const std::vector<std::string>& fields);

// The fingerprint of the source the engine compiles for robot: its file in
// the tournament directory (for a .pr robot the preprocessor's output),
// read from the start directory. None when it cannot be read.
std::optional<std::string> source_fingerprint(int robot);
// What this tournament asks of an archived combination, given its robots'
// fingerprints; before or after the X mode's runs are set up.
ArchiveTerms tournament_terms(std::vector<std::string> sources);
