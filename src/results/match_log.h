// The match log and the outside counting program.
#pragma once
#include <cstdio>

#include "qzl/state.h"

enum class LogCopy { ok, read_failed, write_failed };

// Appends every byte of the report at fd to the log and flushes it.
LogCopy append_report(int fd, std::FILE* log);
// Checks, opens and heads the log; total is the header's match count.
void setup_log(long long total);
// The counting command without its line end, as the user wrote it (it
// runs only with a log).
void prepare_counter();
void close_log();
