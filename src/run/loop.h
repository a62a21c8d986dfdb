// The sequential player: one engine run at a time.
#pragma once
#include "qzl/state.h"
#include "run/runner.h"

// Plays entries 0 to k-1 through runner and closes the tournament; does
// not return.
[[noreturn]] void play(Runner& runner, Count k);
