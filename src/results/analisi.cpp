// The report of a run: read, told to the outputs, counted, or the
// tournament stops.
#include "results/analisi.h"

#include "engine/engine.h"
#include "results/held_outputs.h"
#include "qzl/state.h"
#include "results/held_outputs.h"
#include "results/report.h"
#include "results/round_sums.h"

std::optional<Failure> analisi(Sinks& outputs, std::int32_t index, const std::string& report, const signed char* entry,
                               int width) {
  // Nothing is counted from a report that fails a check, nor from one the
  // archive lacks.
  HeldOutputs& held = held_outputs();
  Found<ReportRead> read = read_report(report, ts.dirstring + build::separator + report,
                                       engine::in_order(ts.srob, entry, width), matches_per_run(ts),
                                       report_log(ts.log, held.log, held.archive));
  if (!read) return read.failure();
  if (std::optional<Failure> failure = outputs.run_committed(RunCommitted{index, entry, width, *read})) return failure;
  count_results(ts.data, matches_per_run(ts), read->results, entry, width);
  if (in_rounds()) tally_round_run(held.rounds, entry, read->results, width, matches_per_run(ts), {ts.win, ts.pari});
  return std::nullopt;
}

std::optional<Failure> analisif2f(Sinks& outputs, std::int32_t index, const std::string& report,
                                  const signed char* entry) {
  return analisi(outputs, index, report, entry, 2);
}
