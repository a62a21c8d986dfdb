// The report's last 4 words per robot are: a word, the robot's name, its
// wins after '=', its ties after '='.
#include "results/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/exit.h"
#include "platform/host_path.h"
#include "platform/screen.h"
#include "qzl/state.h"
#include "results/match_log.h"
#include "run/engine.h"
#include "setup/cmdline.h"

namespace {
std::string report_file = "L";

[[noreturn]] void stop(const char* message) {
  console::leave();
  std::printf("%s", message);
  esci();
}

// Word T - back of the report (T is the last word).
const std::string& from_end(const ReportTail& tail, int back) {
  return tail.words[tail.words.size() - 1 - back];
}

// Reads the tail of "L" and appends the whole report to the log.
ReportTail load_report(int robots) {
  int fd = ::open(platform::host_path(report_file).c_str(), O_RDONLY);
  if (fd < 0) stop("Errore nel caricamento di L\n");
  ReportTail tail;
  bool read_ok = read_report_tail(fd, static_cast<std::size_t>(4 * robots), tail);
  if (read_ok && ts.log && ts.flog) {
    LogCopy copied = append_report(fd, ts.flog);
    if (copied == LogCopy::write_failed) {
      ::close(fd);
      stop("Errore nella scrittura del log\n");
    }
    read_ok = copied == LogCopy::ok;
  }
  ::close(fd);
  if (!read_ok) stop("Errore nel caricamento di L\n");
  return tail;
}
}  // namespace

void set_report_file(const std::string& path) { report_file = path; }

bool name_matches(const std::string& word, const std::string& srob) {
  std::size_t n = 0;
  while (n < word.size() && srob.find(word[n]) != std::string::npos) ++n;
  return srob.size() >= 1 && n == srob.size() - 1;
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

void count_results(const ReportTail& tail, int robots) {
  for (int j = 0; j < robots; ++j) {
    const int r = ts.in[static_cast<std::size_t>(ts.c) * robots + j];
    const int wins_back = 4 * (robots - 1 - j) + 1;
    ts.data[r][kPlayed] += ts.numinc;
    ts.data[r][kWon] += getval(from_end(tail, wins_back));
    ts.data[r][kTied] += getval(from_end(tail, wins_back - 1));
  }
}

void analisi() {
  ReportTail tail = load_report(4);
  const int last = ts.in[static_cast<std::size_t>(ts.c) * 4 + 3];
  if (!result_block_ok(tail, 4) || !name_matches(from_end(tail, 2), ts.srob[last]))
    stop("\n\nErrore nella compilazione di un robot!\n");
  count_results(tail, 4);
}

void analisif2f() {
  ReportTail tail = load_report(2);
  if (!result_block_ok(tail, 2)) stop("\n\nErrore nella compilazione di un robot!\n");
  count_results(tail, 2);
}
