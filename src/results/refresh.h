// The refreshes of the standings and the results at the end.
#pragma once
#include <optional>
#include <string>

#include "model/failure.h"
#include "qzl/state.h"
#include "results/report.h"
#include "results/sink.h"

// The failure that stops the start when the results file (fileout) cannot
// be written, before any engine run (an existing file is left as it is).
std::optional<Failure> check_results_file(const std::string& fileout);
// The periodic update of the standings of the score table data, told to
// the outputs; the failure of one is returned.
std::optional<Failure> aggiorna(Sinks& outputs, const ScoreTable& data, Count nr);
// The results at the end: nr 0 for a tournament played to its end; a
// tournament stopped before it, of nr entries in this run, keeps the
// running title. A failure is returned.
std::optional<Failure> finale(Sinks& outputs, const ScoreTable& data, Count nr);
