// Records of comma-separated text as RFC 4180 writes them: fields split at
// commas, a field in double quotes may hold commas, quotes (doubled) and
// line ends; records end with CR LF or LF. A last record without its line
// end is torn, and is not read.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

using CsvRecord = std::vector<std::string>;

struct CsvRead {
  std::vector<CsvRecord> records;
  // Bytes read: up to the end of the last whole record. What follows is
  // read again, with what is appended to it, by the next call.
  std::size_t used = 0;
};

CsvRead read_csv(std::string_view bytes);
