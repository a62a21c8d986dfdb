#include "run/checkpoint.h"

#include <chrono>
#include <string>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "setup/savefile.h"
#include "setup/startup.h"

namespace {
using Clock = std::chrono::steady_clock;

Count entries = 0;     // of this run
Played last;           // as the last completed entry left the tournament
bool completed = false;  // an entry of this run has been completed
Count saved_done = 0;    // entries completed as the last save file of this run says
Clock::time_point written;

bool on() { return checkpoint_interval() > 0; }

// Called by the abort exit, from the start directory.
void keep_on_abort() {
  if (!completed) return;
  if (const std::string cause = write_save_file(entries, last); !cause.empty())
    platform::explain("%s", cause.c_str());
  else
    platform::explain("gli incontri completati sono salvati nel file %s", save_file_name().c_str());
}
}  // namespace

void start_checkpoints(Count k) {
  entries = k;
  if (on()) on_abort(keep_on_abort);
}

void entry_completed(Count k, bool refresh) {
  check_tournament_dir();
  if (!on()) return;
  last = played_now();
  const bool first = !completed;
  completed = true;
  const Clock::time_point now = Clock::now();
  if (!first && !refresh && now - written < std::chrono::seconds(checkpoint_interval())) return;
  save_played(k, last);
  saved_done = last.done;
  written = now;
}

void finish_checkpoints(Count k) {
  if (!on() || !completed || last.done != k || saved_done == k) return;
  save_played(k, last);
  saved_done = k;
}

void save_requested(Count k) {
  on_abort(nullptr);
  save(k);
}

void drop_checkpoint() {
  if (!on()) return;
  on_abort(nullptr);
  platform::remove_file(save_file_name());
}
