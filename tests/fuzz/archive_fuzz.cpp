// The results archive as a new tournament reads it: header, complete rows
// and the sets of runs it credits, for both run modes and both types.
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
      if (scan.complete > size || (!scan.ours && (scan.complete || !scan.sets.empty()))) std::abort();
      // What the tournament will count: the runs of a whole set, each with
      // distinct robots of the tournament that make up its combination.
      for (const auto& [combination, runs] : scan.sets) {
        if (runs.size() != (x ? 2u : 1u)) std::abort();
        for (const ArchivedRun& run : runs) {
          std::uint32_t seen = 0;
          for (int p = 0; p < robots; ++p) {
            if (run.robot[p] < 0 || run.robot[p] >= 5 || (seen >> run.robot[p] & 1u)) std::abort();
            seen |= 1u << run.robot[p];
          }
          if (seen != combination || run.matches != (x ? 1 : 2)) std::abort();
        }
      }
    }
  return 0;
}
