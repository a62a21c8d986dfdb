// The rows of a results archive as a tournament reads them: the header row,
// where the complete rows end, and for each combination the complete sets
// of runs the archive holds, summed.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/failure.h"
#include "results/chance.h"
#include "results/standings.h"
#include "text/csv.h"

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
  Scoring scoring;  // how the tournament scores a run
};

// One archived run as it counts: the tournament's robot at each position,
// with its wins and ties.
struct ArchivedRun {
  long long matches = 0;
  std::array<int, 4> robot{};
  std::array<std::int32_t, 4> wins{}, ties{};
};

// Runs of one combination summed as the standings and the page count them.
// Member k is the combination's k-th robot in increasing order.
struct SetSums {
  long long runs = 0, matches = 0;          // runs; matches of each member
  std::array<long long, 4> wins{}, ties{};  // per member
  std::array<Cell, 4> cells{};              // per member, summed run by run
  // [k][l]: the least score products the runs allow (chance.h's Shared),
  // and the runs in which k ended with more points than l.
  std::array<std::array<double, 4>, 4> products{};
  std::array<std::array<long long, 4>, 4> more{};
};
// Adds one run of the combination's width robots, scored as the
// tournament scores.
void add_run(SetSums& sums, std::uint32_t combination, const ArchivedRun& run, int width, Scoring scoring);
// Adds the sums of other runs of the same combination.
void add_sums(SetSums& sums, const SetSums& more, int width);

// A set of runs as a copy is told from it: the engine plays the same match
// for the same robots in the same order started in the same second, so a
// set of the same entry number, alike in every run's order and results and
// archived in the same second, is that match again (two tournaments with
// one schedule started together), not another one. One tournament never
// gives two sets one entry number.
struct SetMark {
  std::uint64_t alike = 0;  // the entry, every run's robots in order and results
  long long second = -1;    // when its last run was archived; -1: unknown
  long line = 0;            // of its last row
};

// What the archive holds of one combination.
struct CombinationRuns {
  long long sets = 0;  // complete sets of runs (0: none)
  SetSums first;       // the first of them: what a fixed tournament credits
  SetSums every;       // all of them together: what a tournament in rounds credits
  std::vector<SetMark> latest;  // the sets taken in the last second archived
};

// A middle row that is no archive row: passed over, and said.
struct SkippedRow {
  long line = 0;  // counted from 1, the header row's
  std::string why;
};

// The sets of runs as rows are taken one after another, in the archive's
// order: the complete ones per combination, and the ones still open.
struct ArchiveSets {
  struct Open {
    long long entry = 0, next = 1;
    SetSums runs;
    std::uint64_t alike = 0;
  };
  std::unordered_map<std::uint32_t, CombinationRuns> combinations;
  std::unordered_map<std::uint32_t, Open> open;
  // The combination of the last row taken when its set is open, else 0.
  std::uint32_t growing = 0;
};

struct ArchiveScan {
  bool ours = false;          // empty, or headed by the header row (or a torn start of it)
  std::size_t complete = 0;   // bytes up to the end of the last complete row; 0 without a header row
  std::size_t last_row = 0;   // where the last complete row begins (the header row's 0)
  std::string head;           // the header row's bytes, its line end included
  long lines = 0;             // complete lines read, the header row's included
  std::vector<SkippedRow> skipped;
  ArchiveSets sets;           // only when terms are given
};

// Called as a set of runs completes, before it is added to its
// combination: what the combination held, and the new set.
using SetCompleted = std::function<void(std::uint32_t, const CombinationRuns&, const SetSums&)>;

// Reads an archive in one pass, in pieces of any size, holding only the
// row being read: the header row, then each row into its combination's
// sets (when terms are given). A scan that already holds the header row
// goes on from its end.
class ArchiveReader {
 public:
  ArchiveReader(ArchiveScan& scan, const ArchiveTerms* terms, SetCompleted completed = {})
      : scan_(scan), terms_(terms), completed_(std::move(completed)) {}
  void feed(std::string_view piece);
  // After the last piece. What followed the last line end is a torn row,
  // or, with no line end at all, a header row torn as the file was made.
  void finish();
  std::string_view rest() const { return feed_.rest(); }

 private:
  void take_line(std::string_view line);
  ArchiveScan& scan_;
  const ArchiveTerms* terms_;
  SetCompleted completed_;
  csv::LineFeed feed_;
  csv::LineSplitter split_;
  bool done_ = false;  // headed by something else: nothing more to read
};

// Reads an archive's content; the sets only when terms are given.
ArchiveScan scan_archive(std::string_view content, const ArchiveTerms* terms);
// What a scan found, or why the archive named name is no archive of results.
Found<ArchiveScan> archive_found(const std::string& name, ArchiveScan scan);
// scan_archive and archive_found together.
Found<ArchiveScan> read_archive_rows(const std::string& name, std::string_view content, const ArchiveTerms* terms);

using RowFields = std::vector<std::string_view>;
// Why a record cannot be an archive row of any tournament (its fields,
// or counts no run can have), or nothing.
std::optional<std::string> row_fault(const RowFields& fields);
// Whether a record is the header row.
bool is_archive_header(const RowFields& fields);

// Takes one row into its combination's set when it fits the terms.
void take_row(ArchiveSets& sets, const ArchiveTerms& terms, const RowFields& fields, const SetCompleted& completed = {});

// The file the engine compiles for robot: its file in the tournament
// directory (for a .pr robot the preprocessor's output), as the start
// directory reaches it.
std::string robot_source_path(const std::string& tournament_dir, const std::string& engine_name);
// The fingerprint of the source at path; none when it cannot be read.
std::optional<std::string> source_fingerprint(const std::string& path);
// What a tournament of width robots per run, numinc matches per run and
// rep runs per entry (0: X mode still to set up) asks of an archived
// combination, given its robots' engine names and their fingerprints;
// before or after the X mode's runs are set up.
ArchiveTerms tournament_terms(int width, Int numinc, Int rep, Scoring scoring, const std::vector<std::string>& names,
                              std::vector<std::string> sources);
// The same for the settings and robots of record t.
ArchiveTerms tournament_terms(const TournamentState& t, std::vector<std::string> sources);
