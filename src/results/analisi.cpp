// The report of a run: read, archived, counted, or the tournament stops.
#include "results/analisi.h"

#include "core/failure.h"
#include "engine/engine.h"
#include "qzl/state.h"
#include "results/archive.h"
#include "results/held_outputs.h"
#include "results/report.h"
#include "results/round_sums.h"

void analisi(const std::string& report, const signed char* entry, int width) {
  // Nothing is counted from a report that fails a check, nor from one the
  // archive lacks.
  HeldOutputs& held = held_outputs();
  Found<ReportRead> read = read_report(report, ts.dirstring + build::separator + report,
                                       engine::in_order(ts.srob, entry, width), ts.numinc,
                                       report_log(ts.log, held.log, held.archive));
  if (!read) stop(read.failure());
  std::string rows;
  const CommittedRun run{entry, read->results, width, read->place, static_cast<long long>(ts.bias) + ts.c + 1,
                         ts.numinc, ts.rep};
  if (const auto failed = held.archive.run(run, &rows)) stop(*failed);
  held.page.archived(rows);
  count_results(ts.data, ts.numinc, read->results, entry, width);
  if (in_rounds()) tally_round_run(held.rounds, entry, read->results, width, ts.numinc, {ts.win, ts.pari});
}

void analisif2f(const std::string& report, const signed char* entry) { analisi(report, entry, 2); }
