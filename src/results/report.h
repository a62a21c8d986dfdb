// A run's report into the results: copied to the log, checked by the
// engine's reader (engine/report.h) and counted for the entry's robots.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/report.h"
#include "model/failure.h"
#include "qzl/state.h"
#include "results/match_log.h"

// A report as it counts: the result of each position of the entry, and
// where the report went in the log.
struct ReportRead {
  std::array<RunResult, 4> results{};
  LogPlace place;
};

class Archive;

// Where a report is copied before it is checked: the log (none: no copy),
// whether the archive asks where it went, and the log's name for the user.
struct ReportLog {
  MatchLog* log = nullptr;
  bool place_wanted = false;
  std::string name;
};
// The copy of reports into log, kept in mode, for the archive.
ReportLog report_log(LogMode mode, MatchLog& log, const Archive& archive);

// Reads the report at path of a run of the robots names (engine names in
// command-line order) playing `matches` matches, copying it whole to the
// log first when there is one, and checks it: its results, or why it is
// refused. shown names the report for the user.
Found<ReportRead> read_report(const std::string& path, const std::string& shown,
                              const std::vector<std::string>& names, long long matches, const ReportLog& log);

// The table of each robot's played, won and tied matches.
using ScoreTable = std::array<std::array<std::int32_t, 3>, kMaxRobots>;
// Adds the results of a run of `matches` matches to the robots of entry.
void count_results(ScoreTable& data, Int matches, const std::array<RunResult, 4>& results,
                   const signed char* entry, int robots);
// Adds the result block to the robots of entry.
void count_results(ScoreTable& data, Int matches, const ReportTail& tail, const signed char* entry, int robots);
