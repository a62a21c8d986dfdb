// The one way out of a tournament that cannot go on.
#pragma once
#include <functional>
#include <string>

#include "model/failure.h"

// main's exit for a failure handed up to it: leaves the screen, prints the
// failure's message on standard output and its cause, when there is one,
// on standard error; then takes the abort exit.
[[noreturn]] void exit_on_failure(const Failure& failure);
// The same exit from below main: the last resort of a layer that cannot
// hand its failure up yet.
[[noreturn]] void fatal(const std::string& message, const std::string& cause = {});
// The abort exit: what was played kept (see on_abort), the runs in flight stopped, the
// engine copy discarded, the log closed, status -1. Nothing of the
// tournament directory is deleted.
[[noreturn]] void esci();
// What the abort exit does first to keep what was played: main's
// checkpoints hand it here once the tournament plays (empty: nothing).
// The exit holds it because a signal or a last resort below main leaves
// through the exit too, with no way to reach main's checkpoints but this.
void on_abort(std::function<void()> keep);
