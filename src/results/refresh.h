// The refreshes of the standings and the results at the end.
#pragma once
#include "qzl/state.h"

// Stops the start when the results file cannot be written, before any
// engine run (an existing file is left as it is).
void check_results_file();
// The periodic update of the standings.
void aggiorna(Count nr);
// The results at the end: nr 0 for a tournament played to its end; a
// tournament stopped before it, of nr entries in this run, keeps the
// running title.
void finale(Count nr);
