// The match log and the outside counting program.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "qzl/state.h"

enum class LogCopy { ok, read_failed, write_failed };

// Appends every byte of the report at fd to the log and flushes it; bytes
// (when given) takes the count copied.
LogCopy append_report(int fd, std::FILE* log, long long* bytes = nullptr);
// Checks, opens and heads the log; total is the header's match count.
void setup_log(long long total);
// The counting command without its line end, as the user wrote it (it
// runs only with a log).
void prepare_counter();
void close_log();
// A file continued on resume holds what its save file saw (saved bytes; -1
// when it does not say) and perhaps what runs after the save wrote, which
// are played again: that is cut away (cut), so that each is in it once. One
// shorter than saved stops the program; shown names it in that message,
// again names what is played again. False when the cut fails.
bool cut_to_saved(const std::string& shown, const std::string& name, long long size, long long saved,
                  const std::function<bool(long long)>& cut, const char* again);
