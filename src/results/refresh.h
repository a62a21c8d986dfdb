// The refreshes of the standings and the results at the end.
#pragma once
#include <optional>

#include "core/failure.h"
#include "qzl/state.h"
#include "results/sink.h"

// The failure that stops the start when the results file cannot be
// written, before any engine run (an existing file is left as it is).
std::optional<Failure> check_results_file();
// The periodic update of the standings, told to the outputs; the failure
// of one is returned.
std::optional<Failure> aggiorna(Sinks& outputs, Count nr);
// The results at the end: nr 0 for a tournament played to its end; a
// tournament stopped before it, of nr entries in this run, keeps the
// running title. A failure is returned.
std::optional<Failure> finale(Sinks& outputs, Count nr);
