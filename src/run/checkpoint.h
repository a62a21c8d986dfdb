// Checkpoints: while the tournament plays, its save file is rewritten with
// the entries completed so far, so that a crash, a kill or a failure costs
// at most the last seconds and the runs in flight.
#pragma once
#include "qzl/state.h"

// A fresh start, for a test: no entry completed, no journal open.
void reset_checkpoints();
// Before the first entry of a run of k entries.
void start_checkpoints(Count k);
// After each completed entry: the save file after the first entry, then at
// most once per interval and at every refresh (when refresh is true). The
// tournament directory is looked at here too.
void entry_completed(Count k, bool refresh);
// A tournament in rounds starts another round of k entries, its table
// built: the save file of it, with none of its entries played yet.
void round_checkpoint(Count k);
// At a complete end, from the tournament directory, before anything is
// closed: the save file of the finished tournament, with no entry left,
// unless the last one says so already. A kill during the end then leaves a
// tournament that plays nothing when it is started again.
void finish_checkpoints(Count k);
// A save request after the current entry: the save file now, and nothing
// rewrites it from then on.
void save_requested(Count k);
// At a normal end or a quit, from the start directory: the save file is no
// longer needed.
void drop_checkpoint();
