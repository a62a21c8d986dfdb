// A run's report: copied to the log, checked, counted.
#include "results/report.h"

#include <cerrno>
#include <cstring>

#include "core/places.h"
#include "platform/files.h"
#include "platform/reading.h"
#include "results/archive.h"
#include "results/match_log.h"

namespace {
// An errno of 0 here means that the data ran out without a system error, so the caller must clear
// errno before the read it asks about.
std::string reason() { return errno != 0 ? std::strerror(errno) : "finito prima del previsto"; }

// Reads the tail of the report at fd and appends the whole report to the
// log; place tells where it went when the archive asks.
Found<ReportTail> load_report(int fd, const std::string& shown, int robots, const ReportLog& log, LogPlace& place) {
  ReportTail tail;
  // Cleared so that an error left by some earlier call is not given as the cause of this read's
  // failure.
  errno = 0;
  bool read_ok = read_report_tail(fd, report_words_wanted(robots), tail);
  if (read_ok && log.log) {
    // Taken before the append, while the log's size is still the position where this report will
    // begin.
    if (log.place_wanted) place.offset = log.log->size();
    long long bytes = 0;
    errno = 0;
    const LogCopy copied = log.log->append(fd, &bytes);
    // A failed write is blamed on the log; a failed read during the copy falls through to the
    // message that names the report.
    if (copied == LogCopy::write_failed) return Failure{"Errore nella scrittura del log\n", log.name + ": " + reason()};
    read_ok = copied == LogCopy::ok;
    // The length goes with an offset, so it is set just where an offset was recorded above.
    if (place.offset >= 0) place.length = bytes;
  }
  if (!read_ok) return Failure{kLoadFailed, shown + ": lettura non riuscita: " + reason()};
  return tail;
}
}  // namespace

// A null log in the result means no copy, which is what load_report tests before it touches the
// log.
ReportLog report_log(LogMode mode, MatchLog& log, const Archive& archive) {
  ReportLog copy;
  if (mode == LogMode::none || !log.is_open()) return copy;
  copy.log = &log;
  copy.place_wanted = archive.is_open();
  copy.name = log.name();
  return copy;
}

// The copy to the log comes before the judging, so a refused report is in the log too. The
// descriptor stays open through judge_report, which still takes it, and is closed on both ways
// out.
Found<ReportRead> read_report(const std::string& path, const std::string& shown,
                              const std::vector<std::string>& names, long long matches, const ReportLog& log) {
  const platform::At at = in_place(Place::tournament, path);
  const int fd = platform::open_reading(at);
  if (fd < 0) return Failure{kLoadFailed, shown + ": " + std::strerror(errno)};
  ReportRead read;
  Found<ReportTail> tail = load_report(fd, shown, static_cast<int>(names.size()), log, read.place);
  if (!tail) {
    platform::close_reading(fd);
    return tail.failure();
  }
  Found<std::array<RunResult, 4>> results = judge_report(std::move(*tail), fd, at, shown, names, matches);
  platform::close_reading(fd);
  if (!results) return results.failure();
  read.results = *results;
  return read;
}

// Position j of the results belongs to robot entry[j] of the table. The whole run is added to each
// robot's played matches: a run of 5 with four robots adds 5 to each of the four.
void count_results(ScoreTable& data, Int matches, const std::array<RunResult, 4>& results,
                   const signed char* entry, int robots) {
  for (int j = 0; j < robots; ++j) {
    const int r = entry[j];
    data[r][kPlayed] += matches;
    data[r][kWon] += results[j].wins;
    data[r][kTied] += results[j].ties;
  }
}

// Nothing is checked on this path: the counts go into the table as results_of reads them.
void count_results(ScoreTable& data, Int matches, const ReportTail& tail, const signed char* entry, int robots) {
  count_results(data, matches, results_of(tail, robots), entry, robots);
}
