// What follows each engine run: its report read into the score table.
#pragma once
#include <string>

// Reads the report at path (inside the tournament directory) of a run of
// entry, width robots of it, archives the run and counts it for the
// entry's robots. A report that is refused does not return.
void analisi(const std::string& report, const signed char* entry, int width = 4);
// The same for a duel.
void analisif2f(const std::string& report, const signed char* entry);
