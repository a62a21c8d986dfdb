// The last words of an engine report, read from its end.
#pragma once
#include <string>
#include <vector>

// The report's last words, newest last. A word longer than a ring slot
// keeps its first kSlotChars characters and stays one word.
struct ReportTail {
  std::vector<std::string> words;
};

// Reads up to `wanted` last words of the file at fd; false on a read error.
// Only the end of the report is read, however long it is.
bool read_report_tail(int fd, std::size_t wanted, ReportTail& tail);
