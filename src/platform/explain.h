// The detail behind a message on standard output: one line on standard
// error, "qzl: " and the cause, so that batch scripts keep stdout clean.
#pragma once

namespace platform {
void explain(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
}
