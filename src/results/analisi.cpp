// The report of a run: read, told to the outputs, counted, or the
// tournament stops.
#include "results/analisi.h"

#include "engine/engine.h"
#include "model/settings.h"
#include "results/held_outputs.h"
#include "results/report.h"
#include "results/round_sums.h"

std::optional<Failure> analisi(const TournamentState& settings, ScoreTable& data, HeldOutputs& held, Sinks& outputs,
                               std::int32_t index, const std::string& report, const signed char* entry, int width) {
  // Nothing is counted from a report that fails a check, nor from one the
  // archive lacks.
  Found<ReportRead> read = read_report(report, settings.dirstring + build::separator + report,
                                       engine::in_order(settings.srob, entry, width), matches_per_run(settings),
                                       report_log(settings.log, held.log, held.archive));
  if (!read) return read.failure();
  if (std::optional<Failure> failure = outputs.run_committed(RunCommitted{index, entry, width, *read})) return failure;
  count_results(data, matches_per_run(settings), read->results, entry, width);
  if (in_rounds(settings))
    tally_round_run(held.rounds, entry, read->results, width, matches_per_run(settings), {settings.win, settings.pari});
  return std::nullopt;
}

std::optional<Failure> analisif2f(const TournamentState& settings, ScoreTable& data, HeldOutputs& held,
                                  Sinks& outputs, std::int32_t index, const std::string& report,
                                  const signed char* entry) {
  return analisi(settings, data, held, outputs, index, report, entry, 2);
}
