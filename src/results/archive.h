// The results archive (-a, A=): one CSV row per engine run, appended before
// the run is counted; a new tournament credits the combinations the archive
// already holds and plays only the others.
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "qzl/state.h"
#include "results/archive_rows.h"
#include "results/match_log.h"
#include "results/report.h"

// What start-up read of the archive, with the terms it read it by.
struct ArchiveRead {
  ArchiveScan scan;
  ArchiveTerms terms;
};

// What the archive keeps between its calls in a tournament; a test starts
// from a fresh one.
struct ArchiveState {
  std::array<std::string, kMaxRobots> groups;  // per robot: its quoted engine name and fingerprint
  long long last_entry = 0, last_run = 0;      // of the last row, and its run
  std::string held;                            // rows of the X-mode combination being played
  ArchivedReports reports;                     // what the archive tells of the log
  std::time_t shown = -1;                      // the second of the row time text
  std::string shown_text;
  int lock = -1;                               // the lock beside the archive, for its writers
  std::optional<ArchiveRead> read;             // kept for the page, which takes it
};
extern ArchiveState archive_state;

// Before the log set-up, from the start directory, with the tournament
// directory built and the k entries of the schedule in the table: opens the
// archive and fingerprints the robots. A new tournament then takes from the
// table the combinations the archive holds, counts them as played (bias)
// and says so; a resumed one cuts the archive back to its save file's
// length. Returns the entries left to play. Each combination credited
// counts its first complete set, or with every_set (a tournament in
// rounds) every complete set the archive holds.
Count setup_archive(bool nuovo, Count k, bool every_set = false);
// What setup_archive read, once, for the results page to go on from; none
// without a page or when taken already.
std::optional<ArchiveRead> take_archive_read();
// What the archive opened by setup_archive tells of the log.
const ArchivedReports& archived_reports();
// The row of the run of entry c just read, with the results of its
// positions: written whole, or the abort exit; nothing without an archive.
// The rows of an X-mode combination are held until its last run and then
// written together, so that a kill never leaves part of a set.
void archive_run(const signed char* entry, const std::array<RunResult, 4>& results, int robots, LogPlace place);
// At the end: the rows held back (a quit inside a combination counts its
// runs), the archive on the disk, and closed.
void close_archive();
