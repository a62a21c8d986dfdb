// The save file: writing it on request and reading it back on resume.
#pragma once
#include <cstdio>

#include "qzl/state.h"

// The first steps of a resume: discard -m, -r, -x, -t and check the type.
void start_resume(std::FILE* fp);
// Fields 5 on: the remaining entries, the score table, the done count and
// the option lines. Every value is checked; a fault is errore(1).
Count read_saved_rest(std::FILE* fp);
// Writes the save file for the entries after c of the k of this run.
void save(Count k);
