// The last words of an engine report, read from its end.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The report's last words, newest last. A word longer than a ring slot
// keeps its first kSlotChars characters and stays one word.
struct ReportTail {
  std::vector<std::string> words;
  // Whether a line end follows the last word: an engine ends every line,
  // so a report without one was cut short.
  bool line_end = false;
};

// Reads up to `wanted` last words of the file at fd; false on a read error.
// Only the end of the report is read, however long it is.
bool read_report_tail(int fd, std::size_t wanted, ReportTail& tail);
// Whether text lies within the first `within` bytes of the file at fd.
bool head_holds(int fd, std::string_view text, std::size_t within);
