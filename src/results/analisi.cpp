// The report of a run: read, archived, counted, or the tournament stops.
#include "results/analisi.h"

#include "core/failure.h"
#include "qzl/state.h"
#include "results/archive.h"
#include "results/report.h"
#include "results/round_sums.h"

void analisi(const std::string& report, const signed char* entry, int width) {
  // Nothing is counted from a report that fails a check, nor from one the
  // archive lacks.
  Found<ReportRead> read = read_report(report, ts.dirstring + build::separator + report, entry, width);
  if (!read) stop(read.failure());
  archive_run(entry, read->results, width, read->place);
  count_results(read->results, entry, width);
  if (in_rounds()) tally_round_run(entry, read->results, width);
}

void analisif2f(const std::string& report, const signed char* entry) { analisi(report, entry, 2); }
