// The time row under the progress line: how long this session has played,
// its pace and the time left, or, once a request has come in, what it will
// do. It is drawn at least every second while an engine run is in flight,
// and only where the screen has the row (not in quiet mode, nor in the DOS
// build, whose engine copy writes below the standings).
#pragma once
#include <string>

#include "platform/process.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "results/pace.h"

// The session's clock starts with its loop: k entries of rep runs each.
void start_clock(Count k);
// Draws the time row when a second has passed or the request has changed.
void show_time();
// The time row's text with no request waiting is pace_text (results/pace.h).
// One engine run, waited for so that the time row goes on and keys,
// signals and remote commands are answered on it while the engine plays.
platform::ProcStatus watched_run(const platform::EngineCommand& cmd);
// Waits for the engine run pid, started without waiting, in the same way.
platform::ProcStatus await_run(int pid);
// Waits for any engine run in the same way: pid -1 when there is none, or
// when a second signal asks for the abort.
platform::Reaped await_any_run();
