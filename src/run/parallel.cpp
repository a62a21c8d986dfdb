// Runs are dispatched through the window (run/run_window.h) and committed
// strictly in table order: report, log, poll, progress and refresh happen
// exactly as in a sequential run. One that ends before those ahead of it
// waits in the window for its turn, so that a long run holds back only its
// own commit, not the processors.
#include "run/parallel.h"

#include <cerrno>
#include <cstring>

#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/seconds.h"
#include "platform/files.h"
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
#include "run/run_window.h"
#include "run/schedule.h"
#include "run/time_row.h"
#include "run/work_dirs.h"

namespace {
// Places in the window per run at once: room for the runs that end behind a
// long one to wait for their turn while others take their processors.
constexpr int kWindowPerJob = 4;

// There are as many work directories as the window has places, and no
// more than the runs to play.
std::size_t make_window_places(Count k) {
  const Count runs = k * static_cast<Count>(ts.rep);
  const Count most = static_cast<Count>(kWindowPerJob) * static_cast<Count>(ts.jobs);
  // In rounds the later rounds play the whole schedule, more than k maybe.
  const std::size_t places = runs < most && !in_rounds() ? runs : most;
  make_work_dirs(places);
  return places;
}

WindowPlan plan_of(Count k, std::size_t places, const EntryPace& pace) {
  WindowPlan plan;
  plan.entries = k;
  plan.rep = ts.rep;
  plan.jobs = ts.jobs;
  plan.width = entry_width();
  plan.places = places;
  plan.table_order = [](std::int32_t entry, signed char* order) {
    for (int p = 0; p < entry_width(); ++p) order[p] = ts.in[static_cast<std::size_t>(entry) * entry_width() + p];
  };
  plan.shuffle = [](signed char* order) { shuffle_entry(0, order, entry_width()); };
  plan.command = [](const signed char* order) { return engine_command(match_line(ts), ts.srob, order, entry_width()); };
  plan.await = [](Runner& runner, int limit_ms) { return await_run_end(runner, limit_ms); };
  plan.paced = pace.needed();
  plan.second = [] { return platform::clock_seconds(); };
  plan.to_next_second = [] { return platform::ms_to_next_second(); };
  return plan;
}

// After a save request only the current entry's runs are still played.
std::int32_t last_entry(Count k) {
  return exitmode == ExitMode::playing ? static_cast<std::int32_t>(k) - 1 : ts.c;
}

// Reads the committed run's report into the score table, as a sequential
// run would have done right after it.
void commit(RunWindow& window, const WindowRun& run) {
  // The entry takes the run's order first, as a sequential run shuffles the
  // table itself before it starts the engine: a checkpoint written on a
  // failure below then holds the same table.
  const int width = entry_width();
  signed char* entry = &ts.in[static_cast<std::size_t>(run.entry) * width];
  for (int p = 0; p < width; ++p) entry[p] = run.order[p];
  if (platform::abort_requested()) {
    window.stop_all();
    stop(interrupted(run.cmd.text));
  }
  if (!run.status.ok()) {
    window.stop_all();
    stop(run_failure(run.cmd.text, run.status, ts.launcher, run_limit()));
  }
  const std::string report = in_work_dir(run.place, engine::kReportFile);
  analisi(report, entry, width);
}

// The oldest run of the window, once it has ended; an abort meanwhile
// stops them all.
WindowRun next_ended(RunWindow& window, Count k) {
  TakenRun taken = window.take_front(last_entry(k));
  if (taken.aborted) {
    window.stop_all();
    stop(interrupted(taken.run.cmd.text));
  }
  return std::move(taken.run);
}
}  // namespace

namespace {
// The k entries of the table through the window: whether all were played.
bool play_entries(RunWindow& window, Count k) {
  bool complete = true;
  Int rp = 0;
  for (ts.c = 0; static_cast<Count>(ts.c) < k;) {
    window.fill(last_entry(k));
    if (rp == 0) show_progress(k);
    commit(window, next_ended(window, k));
    // Its report read, its place may take a run: dispatch before writing.
    window.collect(last_entry(k));
    held_outputs().session.count_run();
    if (exitmode == ExitMode::playing) {
      poll(k);
      // A signal's save is shown by the next wait.
      if (!platform::stop_requested()) show_time();
      if (exitmode == ExitMode::save) window.stop_after(ts.c);
      if (exitmode == ExitMode::quit) return rp + 1 == ts.rep && static_cast<Count>(ts.c) + 1 == k;
    }
    if (++rp < ts.rep) continue;
    rp = 0;
    complete = static_cast<Count>(ts.c) + 1 == k;
    if (!entry_ended(k)) break;
    ++ts.c;
  }
  return complete;
}
}  // namespace

void play_parallel(Runner& runner, Count k) {
  announce_pace(k);
  const std::size_t places = make_window_places(k);
  start_clock(k);
  // A round's runs are of the same entries as the last's: the pace goes on.
  EntryPace pace = start_pace();
  // A round's last run has been committed: the next round's runs start as
  // soon as it is decided.
  const bool complete = play_rounds(k, [&runner, places, &pace](Count entries) {
    RunWindow window(runner, plan_of(entries, places, pace), pace);
    const bool all = play_entries(window, entries);
    window.stop_all();
    pace = window.pace();
    return all;
  });
  remove_work_dirs(places);
  close_tournament(k, complete);
}
