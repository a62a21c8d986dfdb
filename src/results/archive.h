// The results archive (-a, A=): one CSV row per engine run, appended before
// the run is counted; a new tournament credits the combinations the archive
// already holds and plays only the others.
#pragma once
#include <array>
#include <cstdint>

#include "qzl/state.h"
#include "results/report.h"

// Where a run's report went in the log; -1 without a log.
struct LogPlace {
  long long offset = -1, length = -1;
};

// Before the log set-up, from the start directory, with the tournament
// directory built and the k entries of the schedule in the table: opens the
// archive and fingerprints the robots. A new tournament then takes from the
// table the combinations the archive holds, counts them as played (bias)
// and says so; a resumed one cuts the archive back to its save file's
// length. Returns the entries left to play.
Count setup_archive(bool nuovo, Count k);
// The row of the run of entry c just read, with the results of its
// positions: written whole, or the abort exit; nothing without an archive.
void archive_run(const signed char* entry, const std::array<RunResult, 4>& results, int robots, LogPlace place);
// At the end: the archive on the disk, and closed.
void close_archive();
