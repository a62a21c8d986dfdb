// The match log and the outside counting program.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "qzl/state.h"

// Where a run's report went in the log; -1 without a log.
struct LogPlace {
  long long offset = -1, length = -1;
};

// What an archive tells of the log: whether it holds rows, whose reports
// may lie in it, and the place of its last row's report with that row's
// robots (engine names).
struct ArchivedReports {
  bool rows = false;
  LogPlace last;
  std::vector<std::string> robots;
};

enum class LogCopy { ok, read_failed, write_failed };

// Appends every byte of the report at fd to the log and flushes it; bytes
// (when given) takes the count copied.
LogCopy append_report(int fd, std::FILE* log, long long* bytes = nullptr);
// Checks, opens and heads the log; total is the header's match count. A
// new tournament whose archive holds rows keeps the log their reports lie
// in: it cuts it back to the end of the last row's report when that is
// where the log has it (what follows are reports of runs played again) and
// appends its own header.
void setup_log(long long total, const ArchivedReports& archived);
// The counting command without its line end, as the user wrote it (it
// runs only with a log).
void prepare_counter();
void close_log();
// A file continued on resume holds what its save file saw (saved bytes; -1
// when it does not say) and perhaps what runs after the save wrote, which
// are played again: that is cut away (cut), so that each is in it once. One
// shorter than saved stops the program; shown names it in that message,
// again names what is played again. False when the cut fails.
bool cut_to_saved(const std::string& shown, const std::string& name, long long size, long long saved,
                  const std::function<bool(long long)>& cut, const char* again);
