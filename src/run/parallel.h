// Several engine runs at once (-j), with everything the user sees in table
// order, as in a sequential run.
#pragma once
#include "qzl/state.h"
#include "run/runner.h"

// Plays entries 0 to k-1 through runner with up to ts.jobs runs in flight;
// does not return.
[[noreturn]] void play_parallel(Runner& runner, Count k);
