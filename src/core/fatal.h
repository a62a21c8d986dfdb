// The one way out of a tournament that cannot go on, and the moves into and
// out of its directory, which must never fail silently: every file the
// program writes or deletes is named relative to where it stands.
#pragma once
#include <string>

// Leaves the screen, prints message on standard output and the cause, when
// there is one, on standard error; then takes the abort exit.
[[noreturn]] void fatal(const std::string& message, const std::string& cause = {});
// The abort exit: the runs in flight stopped, the engine copy discarded,
// the log closed, back to the start directory when inside the
// tournament's, status -1. Nothing of the tournament directory is deleted.
[[noreturn]] void esci();
// Into the tournament directory, and back to the start directory.
void enter_tournament_dir();
void leave_tournament_dir();
