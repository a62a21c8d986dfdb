// What follows each engine run: its report read into the score table.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "model/failure.h"
#include "qzl/state.h"
#include "results/held_outputs.h"
#include "results/report.h"
#include "results/sink.h"

// Reads the report at path (inside the tournament directory) of a run of
// entry `index`, the robots of `entry` (width of them) in the run's order,
// tells the outputs of the run and counts it for the entry's robots in the
// score table data and, in rounds, into held's round sums, by the
// tournament's settings; the report goes to held's log and archive as they
// keep it. A report that is refused is the failure returned, and nothing of
// it is counted.
std::optional<Failure> analisi(const TournamentState& settings, ScoreTable& data, HeldOutputs& held, Sinks& outputs,
                               std::int32_t index, const std::string& report, const signed char* entry, int width = 4);
// The same for a duel.
std::optional<Failure> analisif2f(const TournamentState& settings, ScoreTable& data, HeldOutputs& held,
                                  Sinks& outputs, std::int32_t index, const std::string& report,
                                  const signed char* entry);
