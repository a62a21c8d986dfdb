// Engine reports: the tail reader, the result block checks and counting of
// both parsers, then the whole reader on the file "L" in a scratch
// directory, with the log on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "core/places.h"
#include "fuzz_support.h"
#include "engine/engine.h"
#include "engine/report_words.h"
#include "results/report.h"
#include "results/held_outputs.h"

namespace {
// The record has four robots in both cases; robots = 2 only sets the duel flag. reset_state must
// come first, as it sizes ts.in. Entry i holds robot i, so a position in the lineup is also the
// robot's index in ts.data.
void prepare(int robots) {
  fuzz::reset_state();
  ts.numrob = 4;
  ts.numinc = 3;
  for (int i = 0; i < 4; ++i) {
    ts.srob[i] = "r" + std::to_string(i + 1) + ".r ";
    ts.in[static_cast<std::size_t>(i)] = static_cast<signed char>(i);
  }
  ts.f2f = robots == 2;
  ts.c = 0;
}

void check_tail(const ReportTail& tail, std::size_t wanted) {
  if (tail.words.size() > wanted) std::abort();
  for (const auto& word : tail.words) {
    if (word.empty() || word.size() > kSlotChars) std::abort();
    // Unsigned, because isspace is undefined for the negative values a plain char can hold.
    for (unsigned char ch : word)
      if (std::isspace(ch)) std::abort();
  }
}

void parse_pieces(int robots) {
  prepare(robots);
  int fd = ::open("L", O_RDONLY);
  if (fd < 0) std::abort();
  ReportTail tail;
  // Four words a robot, 16 or 8, and the trailer's words after them.
  const std::size_t wanted = static_cast<std::size_t>(4 * robots) + kTrailer.size();
  bool ok = read_report_tail(fd, wanted, tail);
  ::close(fd);
  // Reading must succeed whatever the bytes are; only the block check below may refuse them.
  if (!ok) std::abort();
  check_tail(tail, wanted);
  drop_trailer(tail);
  // A refused block is a normal outcome. The steps below are tried only on a block that passed.
  if (!result_block_ok(tail, robots)) return;
  const int out = disqualified_position(tail, engine::in_order(ts.srob, ts.in.data(), robots));
  if (out < -1 || out >= robots) std::abort();
  count_results(ts.data, ts.numinc, tail, ts.in.data(), robots);
  for (int r = 0; r < robots; ++r)
    if (ts.data[r][kPlayed] != ts.numinc) std::abort();
}

// The whole parser with the log on: the log grows by exactly the report.
void parse_whole(int robots, std::size_t size) {
  prepare(robots);
  ts.log = LogMode::fresh;
  std::FILE* log = std::fopen("log", "wb");
  if (!log) std::abort();
  HeldOutputs held;
  held.log.hold(log_file_name(ts.dirstring), log);
  Found<ReportRead> read = read_report("L", "L", engine::in_order(ts.srob, ts.in.data(), robots), ts.numinc,
                                       report_log(ts.log, held.log, held.archive));
  if (read)
    for (int p = 0; p < robots; ++p)
      if (!possible_result(read->results[p], ts.numinc)) std::abort();
  // Closing writes out what is still buffered, so it must come before stat. The size is checked
  // even when the report was refused.
  held.log.close();
  struct stat info;
  if (::stat("log", &info) != 0 || static_cast<std::size_t>(info.st_size) != size) std::abort();
}
}  // namespace

// The scratch directory must be entered before "L" is written, as the name is relative.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InScratch here;
  fuzz::write_file("L", data, size);
  parse_pieces(4);
  parse_pieces(2);
  parse_whole(4, size);
  parse_whole(2, size);
  return 0;
}
