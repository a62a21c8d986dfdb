// Engine runs.
#pragma once
#include <string>

#include "platform/robots.h"
#include "qzl/state.h"
#include "run/pacing.h"
#include "run/runner.h"

// X mode: one engine run per match.
void convert_x_mode();
// The command prefix, fixed for the whole tournament.
void build_prefix();
const std::string& prefix();
// Forgets the prefix, as at the program's start.
void reset_engine_line();
// The count field: numinc in two digits (four in Face2Face mode), or as
// many as it needs.
std::string count_field(Int numinc, bool f2f);
// One engine run for entry c: in-entry shuffle, command, run; a failed run
// does not return (k gives the DOS build's progress line).
// With more than one run per entry, a run waits for a second in which it
// cannot replay an earlier run of the entry (run/pacing.h).
void engine_run(Runner& runner, EntryPace& pace, std::int32_t c, Count k);
// The command of one run with the robots of an entry in the given order.
platform::EngineCommand engine_command(const signed char* order);
// The compile-only run of one robot (its engine name, blank included),
// through the launcher as every engine run.
platform::EngineCommand compile_command(const std::string& name);
// A failed run: its messages, then the abort exit.
[[noreturn]] void run_failed(const std::string& parameter, const platform::ProcStatus& status);
// A second signal while a save was pending stopped the run.
[[noreturn]] void interrupted(const std::string& parameter);
