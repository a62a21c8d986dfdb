// The time row under the progress line: how long this session has played,
// its pace and the time left, or, once a request has come in, what it will
// do. It is drawn at least every second while an engine run is in flight,
// and only where the screen has the row (not in quiet mode, nor in the DOS
// build, whose engine copy writes below the standings).
#pragma once
#include <optional>
#include <string>

#include "engine/engine.h"
#include "platform/process.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "results/pace.h"
#include "run/runner.h"

// The session's clock starts with its loop: k entries of rep runs each.
void start_clock(Count k);
// Forgets the row, as at the program's start.
void reset_time_row();
// Draws the time row when a second has passed or the request has changed.
void show_time();
// The time row's text with no request waiting is pace_text (results/pace.h).
// Waits for any engine run of runner so that the time row goes on and keys,
// signals and remote commands are answered on it while the engine plays:
// the run that ended; id -1 when none runs, or when a second signal asks
// for the abort; nothing once limit_ms have passed (-1: no limit).
std::optional<RunEnd> await_run_end(Runner& runner, int limit_ms);
