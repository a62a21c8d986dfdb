// The results archive as a new tournament reads it: header, complete rows
// and the sets of runs it credits, for both run modes and both types.
#include <bit>
#include <string_view>

#include "fuzz_support.h"
#include "results/archive_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  for (int robots : {4, 2})
    for (bool x : {false, true}) {
      ArchiveTerms terms;
      terms.robots = robots;
      terms.per_combination = 2;
      terms.x = x;
      for (const char* name : {"a.r", "b.r", "c.r", "d.r", "e.r"}) {
        terms.names.push_back(name);
        terms.sources.push_back("s");
      }
      const ArchiveScan scan = scan_archive(content, &terms);
      if (scan.complete > size || (!scan.ours && (scan.complete || !scan.sets.combinations.empty()))) std::abort();
      // What the tournament will count: whole sets, each of a combination of
      // distinct robots of the tournament, every set the same size.
      const long long runs_per_set = x ? 2 : 1;
      for (const auto& [combination, held] : scan.sets.combinations) {
        if (combination >> 5 != 0 || std::popcount(combination) != robots) std::abort();
        if (held.sets < 1 || held.first.runs != runs_per_set || held.first.matches != 2) std::abort();
        if (held.every.runs != held.sets * runs_per_set || held.every.matches != held.sets * 2) std::abort();
      }
    }
  return 0;
}
