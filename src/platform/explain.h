// The detail behind a message on standard output: one line on standard
// error, "qzl: " and the cause, so that batch scripts keep stdout clean.
#pragma once

namespace platform {
void explain(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A warning: the same kind of line, written when the process ends, after
// everything the program writes on standard output, so that it never lands
// on the screen of a running tournament.
void explain_at_exit(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Drops the lines held for the exit, so that a test starts with none.
void forget_lines_at_exit();
}
