// The results archive (-a, A=): one CSV row per engine run, appended before
// the run is counted; a new tournament credits the combinations the archive
// already holds and plays only the others.
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/failure.h"
#include "platform/records.h"
#include "qzl/state.h"
#include "results/archive_rows.h"
#include "results/match_log.h"
#include "results/report.h"
#include "results/round_sums.h"
#include "results/standings.h"

// What start-up read of the archive, with the terms it read it by.
struct ArchiveRead {
  ArchiveScan scan;
  ArchiveTerms terms;
};

// What the archive is opened by, from the start directory with the
// tournament directory built.
struct ArchiveOpening {
  std::string name;                   // -a / A=
  bool nuovo = true;                  // a new tournament, not a resumed one
  std::vector<std::string> robots;    // engine names, without the trailing blank
  std::vector<std::string> source_paths;  // the files the engine compiles for them
  int width = 4;                      // robots per run
  Int numinc = 0, rep = 1;            // matches per run; runs per entry (0: X mode to set up)
  Scoring scoring;
  long long saved_bytes = -1;         // A= of a save file (-1: not recorded)
  // A resumed tournament's entries left, k of them, and the entries played
  // before them: which rows after the save are its own.
  const signed char* schedule = nullptr;
  Count k = 0;
  std::int32_t bias = 0;
};

// What the archive's credit does to a new tournament's schedule: the
// entries left to play, in their order, and what the score table, the
// progress and (in rounds) the round sums take from the archive.
struct ScheduleCredit {
  std::vector<signed char> kept;  // the entries left, width bytes each
  Count left = 0;
  std::int32_t bias = 0;  // entries counted as played
  Int round = 0;          // the round the tournament goes on with; 0: the first
  ScoreTable added{};     // played, won and tied per robot, added as 32-bit counters
  std::vector<std::pair<std::uint32_t, SetSums>> round_sets;  // per combination, in rounds
};
// Takes the combinations the archive holds out of the k entries of the
// schedule: each combination credited counts its first complete set, or
// with every_set (a tournament in rounds) every complete set the archive
// holds; archive names it in the failure.
Found<ScheduleCredit> credit_schedule(const signed char* schedule, Count k, int width, const ArchiveScan& scan,
                                      bool every_set, const std::string& archive);
// What a credit changes: the schedule's first entries, the score table,
// the entries played before, the round and the round sums.
struct CreditTarget {
  std::vector<signed char>& schedule;
  ScoreTable& data;
  std::int32_t& bias;
  Int& round;
  RoundSums& rounds;
};
void apply_credit(const ScheduleCredit& credit, int width, const CreditTarget& target);
// Says how many combinations the archive credited (on the screen, or on
// standard output when quiet).
std::optional<Failure> tell_credited(const std::string& archive, Count credited, Count left, bool quiet);

// One engine run committed, as its row records it.
struct CommittedRun {
  const signed char* entry = nullptr;
  std::array<RunResult, 4> results{};
  int robots = 4;
  LogPlace place;
  long long number = 0;  // the entry's number in the whole tournament, from 1
  Int numinc = 0, rep = 1;
};

// The open archive of one tournament, with what it keeps between its rows.
class Archive {
 public:
  Archive() = default;
  ~Archive() { release(); }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Fingerprints the robots, opens and locks the archive and reads it: a
  // resumed one is first cut back to its save file's length, a torn last
  // row goes, a new archive is headed.
  Found<ArchiveRead> open(const ArchiveOpening& how);
  // Holds an archive already open (fd) with its lock, and each robot's
  // group (quoted engine name and fingerprint): what open does once it has
  // opened the file.
  void hold(std::string name, int fd, int lock, std::vector<std::string> groups);
  bool is_open() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  // What the archive read at open tells of the log.
  const ArchivedReports& reports() const { return reports_; }
  // The row of a run just read: written whole, or a failure. The rows of
  // an X-mode combination are held until its last run and then written
  // together, so that a kill never leaves part of a set. Gives the bytes
  // appended (none while held) through written.
  std::optional<Failure> run(const CommittedRun& run, std::string* written = nullptr);
  // The archive's length; -1 when it is not open.
  long long size() const;
  // The archive on the disk; false with errno set.
  bool sync() const;
  // At the end: the rows held back (a quit inside a combination counts its
  // runs), the archive on the disk, and closed; rows held written through
  // written.
  std::optional<Failure> close(std::string* written = nullptr);
  // Cuts the archive back to size bytes (a benchmark's reuse of it).
  bool cut_back(long long size) { return platform::cut_records(fd_, size); }
  // Whether rows of a combination are held back.
  bool holding() const { return !held_.empty(); }

 private:
  std::optional<Failure> append(const std::string& bytes);
  std::optional<Failure> append_locked(const std::string& bytes);
  std::optional<Failure> lock();
  Found<ArchiveScan> read(const ArchiveOpening& how, const ArchiveTerms& terms);
  std::optional<Failure> cut_to_save(const ArchiveOpening& how);
  bool own_row(const std::vector<std::string>& f, const ArchiveOpening& how) const;
  std::optional<Failure> read_last_row(long long at, long long end);
  std::optional<Failure> open_lock();
  const std::string& now_text();
  void release();
  Failure write_failed() const;

  std::string name_;
  int fd_ = -1;
  int lock_ = -1;                          // the lock beside the archive, for its writers
  std::vector<std::string> groups_;        // per robot: its quoted engine name and fingerprint
  long long last_entry_ = 0, last_run_ = 0;  // of the last row, and its run
  std::string held_;                       // rows of the X-mode combination being played
  ArchivedReports reports_;                // what the archive tells of the log
  std::time_t shown_ = -1;                 // the second of the row time text
  std::string shown_text_;
};

// What the archive of record t is opened by: a new tournament (nuovo) or
// a resumed one, whose k entries are in the schedule.
ArchiveOpening archive_opening(const TournamentState& t, bool nuovo, Count k);
// Start-up's archive, before the log set-up, from the start directory with
// the tournament directory built and the entries of the schedule in
// target: opens the archive when how names one; a new tournament then
// takes from the schedule the combinations the archive holds (every set
// of them in rounds), counts them as played in target and says so (on
// standard output when quiet). What it read goes to read when given. The
// entries left to play.
Found<Count> setup_archive(Archive& archive, const ArchiveOpening& how, bool every_set, bool quiet,
                           const CreditTarget& target, std::optional<ArchiveRead>* read);
