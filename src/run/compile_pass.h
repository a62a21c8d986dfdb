// Before the first match, every robot compiled once by the engine alone
// (its compile-only switch), so that a robot it would disqualify stops the
// start before anything is played rather than the tournament hours in.
#pragma once
#include <optional>

#include "qzl/state.h"
#include "run/ending.h"
#include "run/runner.h"

// Compiles each robot of the tournament directory, as the settings list
// them, up to their jobs runs at once (one at a time without -j). A robot
// the engine refuses, or a run that fails, takes the tournament directory
// down (nothing was played, and a save file stays as it was) and is the
// failure returned, with the message a refused robot or a failed run has:
// the first such robot in the list's order is named.
std::optional<Ending> compile_robots(Runner& runner, const TournamentState& settings);
