// The report's last 4 words per robot are: a word, the robot's name, its
// wins after '=', its ties after '='.
#include "results/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "qzl/state.h"
#include "results/archive.h"
#include "results/match_log.h"
#include "text/numbers.h"

namespace {

// Word T - back of the report (T is the last word).
const std::string& from_end(const ReportTail& tail, int back) {
  return tail.words[tail.words.size() - 1 - back];
}

// Where the report lies, as the user sees it from the start directory.
std::string shown(const std::string& report) { return ts.dirstring + build::separator + report; }

// Reads the tail of the report and appends the whole report to the log;
// place tells where it went when the archive asks.
ReportTail load_report(const std::string& report, int robots, LogPlace& place) {
  int fd = ::open(platform::host_path(report).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    fatal("Errore nel caricamento di L\n", shown(report) + ": " + std::strerror(error));
  }
  ReportTail tail;
  bool read_ok = read_report_tail(fd, static_cast<std::size_t>(4 * robots) + kTrailer.size(), tail);
  if (read_ok && ts.log != LogMode::none && ts.flog) {
    if (ts.farchive >= 0) place.offset = platform::file_size(ts.flog);
    long long bytes = 0;
    LogCopy copied = append_report(fd, ts.flog, &bytes);
    if (copied == LogCopy::write_failed) {
      const int error = errno;
      ::close(fd);
      fatal("Errore nella scrittura del log\n", log_file_name() + ": " + std::strerror(error));
    }
    read_ok = copied == LogCopy::ok;
    if (place.offset >= 0) place.length = bytes;
  }
  ::close(fd);
  if (!read_ok) fatal("Errore nel caricamento di L\n", shown(report) + ": lettura non riuscita");
  drop_trailer(tail);
  return tail;
}

// The robot that did not compile: named on standard error, then the
// compile message.
[[noreturn]] void disqualified(const std::string& report, int robot, int robots) {
  const std::string seen = " (vedi " + shown(report) + ")";
  fatal("\n\nErrore nella compilazione di un robot!\n",
       robot >= 0 ? engine_name(robot) + ": non compilato dal motore" + seen
                  : "il resoconto del motore non ha i risultati di " + std::to_string(robots) + " robot" + seen);
}

// Reads, checks, archives and counts one report: nothing is counted from a
// report that fails a check, nor from one the archive lacks.
void read_results(const std::string& report, const signed char* entry, int robots) {
  LogPlace place;
  ReportTail tail = load_report(report, robots, place);
  if (!result_block_ok(tail, robots)) disqualified(report, -1, robots);
  const int position = disqualified_position(tail, entry, robots);
  if (position >= 0) disqualified(report, entry[position], robots);
  const std::array<RunResult, 4> results = results_of(tail, robots);
  archive_run(entry, results, robots, place);
  count_results(results, entry, robots);
}
}  // namespace

void drop_trailer(ReportTail& tail) {
  auto& w = tail.words;
  if (w.size() >= kTrailer.size() && std::equal(kTrailer.begin(), kTrailer.end(), w.end() - kTrailer.size()))
    w.resize(w.size() - kTrailer.size());
}

std::string engine_name(int robot) {
  const std::string& srob = ts.srob[robot];
  return srob.substr(0, srob.find(' '));
}

bool name_matches(const std::string& word, const std::string& srob) {
  std::size_t n = 0;
  while (n < word.size() && srob.find(word[n]) != std::string::npos) ++n;
  return srob.size() >= 1 && n == srob.size() - 1;
}

int disqualified_position(const ReportTail& tail, const signed char* entry, int robots) {
  auto name_word = [&](int j) -> const std::string& { return from_end(tail, 4 * (robots - 1 - j) + 2); };
  auto carried = [&](const std::string& name) {
    for (int g = 0; g < robots; ++g)
      if (name_word(g) == name || name_word(g) == name + ":") return true;
    return false;
  };
  // The engine moves the robots that compiled to the front, so the first
  // group that names another robot is the first one that did not compile.
  for (int j = 0; j < robots; ++j) {
    if (name_matches(name_word(j), ts.srob[entry[j]])) continue;
    // The set-of-characters test cannot tell anagrams apart; the robot to
    // name is the one whose exact name no group carries.
    for (int k = 0; k < robots; ++k)
      if (!carried(engine_name(entry[k]))) return k;
    return j;
  }
  // A duel with one robot left names the survivor twice; two robots of a
  // tournament never share an engine name, so the repeat is the sign even
  // when the names are made of the same characters.
  if (robots == 2 && name_word(0) == name_word(1)) {
    const std::string first = engine_name(entry[0]);
    return name_word(0) == first || name_word(0) == first + ":" ? 1 : 0;
  }
  return -1;
}

bool result_block_ok(const ReportTail& tail, int robots) {
  if (tail.words.size() < static_cast<std::size_t>(4 * robots)) return false;
  for (int j = 0; j < robots; ++j) {
    const int wins_back = 4 * (robots - 1 - j) + 1;  // third word of group j
    if (from_end(tail, wins_back).find('=') == std::string::npos) return false;
    if (from_end(tail, wins_back - 1).find('=') == std::string::npos) return false;
  }
  return true;
}

RunResult result_of(const ReportTail& tail, int position, int robots) {
  const int wins_back = 4 * (robots - 1 - position) + 1;
  return {getval(from_end(tail, wins_back)), getval(from_end(tail, wins_back - 1))};
}

std::array<RunResult, 4> results_of(const ReportTail& tail, int robots) {
  std::array<RunResult, 4> results{};
  for (int j = 0; j < robots; ++j) results[j] = result_of(tail, j, robots);
  return results;
}

void count_results(const std::array<RunResult, 4>& results, const signed char* entry, int robots) {
  for (int j = 0; j < robots; ++j) {
    const int r = entry[j];
    ts.data[r][kPlayed] += ts.numinc;
    ts.data[r][kWon] += results[j].wins;
    ts.data[r][kTied] += results[j].ties;
  }
}

void count_results(const ReportTail& tail, const signed char* entry, int robots) {
  count_results(results_of(tail, robots), entry, robots);
}

void analisi(const std::string& report, const signed char* entry) { read_results(report, entry, 4); }

void analisif2f(const std::string& report, const signed char* entry) { read_results(report, entry, 2); }
