// One run that ends before those ahead of it waits in the window for its
// turn, so that a long run holds back only its own commit, not the
// processors.
#include "run/player.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/robots.h"
#include "platform/screen.h"
#include "platform/seconds.h"
#include "platform/signals.h"
#include "results/analisi.h"
#include "results/held_outputs.h"
#include "results/outputs.h"
#include "results/pace.h"
#include "results/standings.h"
#include "run/checkpoint.h"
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

int jobs() { return std::max(ts.jobs, 1); }

// One run at a time plays in the tournament directory; several have as
// many work directories as the window has places, and no more than the
// runs to play.
RunPlaces window_places(Count k) {
  if (jobs() == 1) return RunPlaces{};
  const Count runs = k * static_cast<Count>(ts.rep);
  const Count most = static_cast<Count>(kWindowPerJob) * static_cast<Count>(jobs());
  // In rounds the later rounds play the whole schedule, more than k maybe.
  return RunPlaces{runs < most && !in_rounds() ? runs : most};
}

WindowPlan plan_of(Count k, RunPlaces places, const EntryPace& pace, const SecondClock& clock) {
  WindowPlan plan;
  plan.entries = k;
  plan.rep = ts.rep;
  plan.jobs = jobs();
  plan.width = entry_width();
  plan.places = places;
  plan.table_order = [](std::int32_t entry, signed char* order) {
    for (int p = 0; p < entry_width(); ++p) order[p] = ts.in[static_cast<std::size_t>(entry) * entry_width() + p];
  };
  plan.shuffle = [](signed char* order) { shuffle_entry(0, order, entry_width()); };
  plan.command = [](const signed char* order) { return engine_command(match_line(ts), ts.srob, order, entry_width()); };
  plan.drawn = [k](std::int32_t entry) {
    console::before_run(ts.bias + entry + 1, ts.bias + static_cast<long>(k), !ts.fake, ts.f2f);
  };
  plan.await = [](Runner& runner, int limit_ms) { return await_run_end(runner, limit_ms); };
  plan.paced = pace.needed();
  plan.second = clock.second;
  plan.to_next_second = clock.to_next_second;
  return plan;
}

// After a save request only the current entry's runs are still played.
std::int32_t last_entry(Count k) {
  return exitmode == ExitMode::playing ? static_cast<std::int32_t>(k) - 1 : ts.c;
}

// The entry takes the run's order, as if the table had been shuffled in
// place before the run started: a save file written on a failure then
// holds the same table at any number of runs at once.
void take_order(const WindowRun& run) {
  const int width = entry_width();
  signed char* entry = &ts.in[static_cast<std::size_t>(run.entry) * width];
  for (int p = 0; p < width; ++p) entry[p] = run.order[p];
}

// The oldest run of the window, once it has ended, read into the score
// table; an abort, a failed run or a refused report stops every run.
std::optional<Ending> commit_next(RunWindow& window, const RunPlaces& places, Sinks& outputs, Count k) {
  TakenRun taken = window.take_front(last_entry(k));
  const WindowRun& run = taken.run;
  take_order(run);
  if (taken.aborted || platform::abort_requested()) {
    window.stop_all();
    return failed_with(interrupted(run.cmd.text));
  }
  if (!run.status.ok()) {
    window.stop_all();
    return failed_with(run_failure(run.cmd.text, run.status, ts.launcher, run_limit()));
  }
  const signed char* entry = &ts.in[static_cast<std::size_t>(run.entry) * entry_width()];
  if (std::optional<Failure> failure = analisi(outputs, run.entry, places.report(run.place), entry, entry_width()))
    return failed_with(std::move(*failure));
  return std::nullopt;
}

// What playing the entries of one round came to.
struct RoundPlayed {
  bool complete = true;         // every entry played whole
  std::optional<Ending> failed;  // the failure that stopped it
};

// The k entries of the table through the window.
RoundPlayed play_entries(RunWindow& window, const RunPlaces& places, Sinks& outputs, Count k) {
  RoundPlayed played;
  Int rp = 0;
  for (ts.c = 0; static_cast<Count>(ts.c) < k;) {
    if (rp == 0) show_progress(k);
    window.fill(last_entry(k));
    if ((played.failed = commit_next(window, places, outputs, k))) return played;
    // Its report read, its place may take a run: dispatch before writing.
    window.collect(last_entry(k));
    held_outputs().session.count_run();
    bool whole = true;  // every run of the entry played
    if (exitmode == ExitMode::playing) {
      if (std::optional<Failure> failure = poll(outputs, k)) {
        played.failed = failed_with(std::move(*failure));
        return played;
      }
      // A signal's save is shown by the next wait.
      if (!platform::stop_requested()) show_time();
      if (exitmode == ExitMode::save) window.stop_after(ts.c);
      // A quit ends the entry here.
      if (exitmode == ExitMode::quit) {
        whole = rp + 1 == ts.rep;
        rp = ts.rep - 1;
      }
    }
    if (++rp < ts.rep) continue;
    rp = 0;
    played.complete = whole && static_cast<Count>(ts.c) + 1 == k;
    Found<bool> go_on = entry_ended(outputs, k);
    if (!go_on) {
      played.failed = failed_with(go_on.failure());
      return played;
    }
    if (!*go_on) break;
    ++ts.c;
  }
  return played;
}
}  // namespace

SecondClock platform_clock() {
  return SecondClock{[] { return platform::clock_seconds(); }, [] { return platform::ms_to_next_second(); }};
}

Ending play_tournament(Runner& runner, Count k, Sinks& outputs, const SecondClock& clock) {
  announce_pace(k);
  const RunPlaces places = window_places(k);
  if (std::optional<Failure> failure = make_work_dirs(places.dirs)) return failed_with(std::move(*failure));
  start_clock(k);
  // A round's runs are of the same entries as the last's: the pace goes on.
  EntryPace pace = start_pace(clock.second());
  std::optional<Ending> failed;
  // A round's last run has been committed: the next round's runs start as
  // soon as it is decided.
  bool later_round = false;
  const bool complete = play_rounds(k, [&](Count entries) {
    if (later_round)
      if (std::optional<Failure> failure = outputs.round_started(RoundStarted{entries})) {
        failed = failed_with(std::move(*failure));
        return false;
      }
    later_round = true;
    RunWindow window(runner, plan_of(entries, places, pace, clock), pace);
    RoundPlayed played = play_entries(window, places, outputs, entries);
    if (played.failed) {
      failed = std::move(played.failed);
      return false;
    }
    window.stop_all();
    pace = window.pace();
    return played.complete;
  });
  if (failed) return std::move(*failed);
  remove_work_dirs(places.dirs);
  return close_tournament(outputs, k, complete);
}

Sinks tournament_outputs() {
  Sinks outputs;
  outputs.add(checkpoint_sink());
  outputs.add(log_sink());
  outputs.add(archive_sink());
  outputs.add(counter_sink());
  outputs.add(screen_leaving_sink());
  outputs.add(results_file_sink());
  outputs.add(page_sink());
  outputs.add(progress_line_sink());
  outputs.add(screen_sink());
  return outputs;
}
