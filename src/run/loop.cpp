// One pass per match-table entry, each of rep engine runs, each run
// followed by its report and a look for a request.
#include "run/loop.h"

#include "platform/robots.h"
#include "platform/signals.h"
#include "results/analisi.h"
#include "results/held_outputs.h"
#include "results/pace.h"
#include "results/standings.h"
#include "run/controls.h"
#include "run/engine.h"
#include "run/pacing.h"
#include "run/rounds.h"
#include "run/time_row.h"

namespace {
// The k entries of the table, from ts.c on: whether all were played.
bool play_entries(Runner& runner, EntryPace& pace, Count k) {
  for (; static_cast<Count>(ts.c) < k; ++ts.c) {
    show_progress(k);
    const signed char* entry = &ts.in[static_cast<std::size_t>(ts.c) * entry_width()];
    Int rp = 0;
    pace.forget_past();
    while (rp < ts.rep) {
      if (std::optional<Failure> failed = engine_run(runner, pace, ts.c, k)) stop(*failed);
      analisi(engine::kReportFile, entry, entry_width());
      held_outputs().session.count_run();
      ++rp;
      if (exitmode == ExitMode::playing) {
        poll(k);
        // A signal's save is shown by the next wait.
        if (!platform::stop_requested()) show_time();
        if (exitmode == ExitMode::quit) break;
      }
    }
    const bool complete = rp == ts.rep && static_cast<Count>(ts.c) + 1 == k;
    if (!entry_ended(k)) return complete;
  }
  return true;
}
}  // namespace

void play(Runner& runner, Count k) {
  announce_pace(k);
  start_clock(k);
  // One pace for every round: a round's runs are of the same entries as the last's.
  EntryPace pace = start_pace();
  const bool complete = play_rounds(k, [&runner, &pace](Count entries) {
    ts.c = 0;
    return play_entries(runner, pace, entries);
  });
  close_tournament(k, complete);
}
