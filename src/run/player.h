// The player: every engine run of the tournament through one window of
// runs (run/run_window.h), committed strictly in table order, so that
// report, log, poll, progress and refresh happen in the same order at any
// number of runs at once. Without -j the window has one place, the
// tournament directory itself, and a run starts only once the one before
// it has been committed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "qzl/state.h"
#include "results/held_outputs.h"
#include "results/sink.h"
#include "run/checkpoint.h"
#include "run/ending.h"
#include "run/runner.h"

// The clock's second as the pace reads it, and the milliseconds to the next
// second: the platform's, or a test's.
struct SecondClock {
  std::function<std::int64_t()> second;
  std::function<int()> to_next_second;
};
SecondClock platform_clock();

// Plays entries 0 to k-1 of the tournament's match table (and, in rounds,
// the rounds after) through runner with up to its jobs runs in flight,
// counting them into its score table and telling outputs of every run,
// entry, round, refresh and of the end, and counting the session's pace on
// held's clock; closes the tournament and says how it ended. A failure is
// handed back at once, with nothing closed. The start directory's command
// file stamped stale_command (the one left there at the start, see
// remove_stale_command) is never acted on.
Ending play_tournament(TournamentState& tournament, Runner& runner, Count k, Sinks& outputs, HeldOutputs& held,
                       const std::string& stale_command, const SecondClock& clock = platform_clock());
// The outputs of a tournament, each told the player's events in this
// order: the checkpoints, the log, the archive, the counting program, the
// screen's leaving, the results file, the page, the -b line and the screen;
// each reads t and writes its part of held.
Sinks tournament_outputs(Checkpoints& checkpoints, const TournamentState& t, HeldOutputs& held);
