// One run that ends before those ahead of it waits in the window for its
// turn, so that a long run holds back only its own commit, not the
// processors.
#include "run/player.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/settings.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "platform/seconds.h"
#include "platform/signals.h"
#include "results/analisi.h"
#include "results/held_outputs.h"
#include "results/outputs.h"
#include "results/pace.h"
#include "results/report.h"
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

// What the player reads and moves on of the tournament: its settings
// (read only), the match table, whose entries take their runs' orders, the
// score table the reports count into, the entry being played and the rounds;
// the controls that look for requests, the time row, and the outputs main
// holds (the session's clock, the round sums).
struct Play {
  const TournamentState& settings;
  std::vector<signed char>& in;
  ScoreTable& data;
  std::int32_t& c;
  RoundsOf rounds;
  Controls& controls;
  TimeRow& row;
  HeldOutputs& held;
};

int jobs(const TournamentState& settings) { return std::max(settings.jobs, 1); }

// One run at a time plays in the tournament directory; several have as
// many work directories as the window has places, and no more than the
// runs to play.
RunPlaces window_places(const TournamentState& settings, Count k) {
  if (jobs(settings) == 1) return RunPlaces{};
  const Count runs = k * static_cast<Count>(settings.rep);
  const Count most = static_cast<Count>(kWindowPerJob) * static_cast<Count>(jobs(settings));
  // In rounds the later rounds play the whole schedule, more than k maybe.
  return RunPlaces{runs < most && !in_rounds(settings) ? runs : most};
}

WindowPlan plan_of(const Play& play, Count k, RunPlaces places, const EntryPace& pace, const SecondClock& clock) {
  const TournamentState& settings = play.settings;
  const int width = entry_width(settings);
  WindowPlan plan;
  plan.entries = k;
  plan.rep = settings.rep;
  plan.jobs = jobs(settings);
  plan.width = width;
  plan.places = places;
  plan.table_order = [&in = play.in, width](std::int32_t entry, signed char* order) {
    for (int p = 0; p < width; ++p) order[p] = in[static_cast<std::size_t>(entry) * width + p];
  };
  plan.shuffle = [width](signed char* order) { shuffle_entry(0, order, width); };
  plan.command = [&settings, width](const signed char* order) {
    return engine_command(match_line(settings), settings.srob, order, width);
  };
  plan.drawn = [&settings, &bias = play.rounds.bias, k](std::int32_t entry) {
    console::before_run(bias + entry + 1, bias + static_cast<long>(k), !settings.fake, settings.f2f);
  };
  plan.await = [&row = play.row](Runner& runner, int limit_ms) { return row.await_run_end(runner, limit_ms); };
  plan.paced = pace.needed();
  plan.second = clock.second;
  plan.to_next_second = clock.to_next_second;
  return plan;
}

// After a save request only the current entry's runs are still played.
std::int32_t last_entry(const Play& play, Count k) {
  return play.controls.exit == ExitMode::playing ? static_cast<std::int32_t>(k) - 1 : play.c;
}

// The entry takes the run's order, as if the table had been shuffled in
// place before the run started: a save file written on a failure then
// holds the same table at any number of runs at once.
void take_order(const Play& play, const WindowRun& run) {
  const int width = entry_width(play.settings);
  signed char* entry = &play.in[static_cast<std::size_t>(run.entry) * width];
  for (int p = 0; p < width; ++p) entry[p] = run.order[p];
}

// The oldest run of the window, once it has ended, read into the score
// table; an abort, a failed run or a refused report stops every run, and
// so does a failure while it was waited for.
std::optional<Ending> commit_next(const Play& play, RunWindow& window, const RunPlaces& places, Sinks& outputs,
                                  Count k) {
  const TournamentState& settings = play.settings;
  TakenRun taken = window.take_front(last_entry(play, k));
  const WindowRun& run = taken.run;
  // A failure in the wait leaves the table as the run found it.
  if (taken.failure) {
    window.stop_all();
    return failed_with(std::move(*taken.failure));
  }
  take_order(play, run);
  if (taken.aborted || platform::abort_requested()) {
    window.stop_all();
    return failed_with(interrupted(run.cmd.text));
  }
  if (!run.status.ok()) {
    window.stop_all();
    return failed_with(run_failure(run.cmd.text, run.status, settings.launcher, run_limit(settings)));
  }
  const int width = entry_width(settings);
  const signed char* entry = &play.in[static_cast<std::size_t>(run.entry) * width];
  if (std::optional<Failure> failure =
          analisi(settings, play.data, play.held, outputs, run.entry, places.report(run.place), entry, width))
    return failed_with(std::move(*failure));
  return std::nullopt;
}

// What playing the entries of one round came to.
struct RoundPlayed {
  bool complete = true;         // every entry played whole
  std::optional<Ending> failed;  // the failure that stopped it
};

// The k entries of the table through the window.
RoundPlayed play_entries(const Play& play, RunWindow& window, const RunPlaces& places, Sinks& outputs, Count k) {
  const Int rep = play.settings.rep;
  std::int32_t& c = play.c;
  RoundPlayed played;
  Int rp = 0;
  for (c = 0; static_cast<Count>(c) < k;) {
    if (rp == 0) show_progress(play.settings, k);
    window.fill(last_entry(play, k));
    if ((played.failed = commit_next(play, window, places, outputs, k))) return played;
    // Its report read, its place may take a run: dispatch before writing.
    window.collect(last_entry(play, k));
    play.held.session.count_run();
    bool whole = true;  // every run of the entry played
    if (play.controls.exit == ExitMode::playing) {
      if (std::optional<Failure> failure = poll(play.controls, play.settings, outputs, k)) {
        played.failed = failed_with(std::move(*failure));
        return played;
      }
      // A signal's save is shown by the next wait.
      if (!platform::stop_requested()) play.row.show();
      if (play.controls.exit == ExitMode::save) window.stop_after(c);
      // A quit ends the entry here.
      if (play.controls.exit == ExitMode::quit) {
        whole = rp + 1 == rep;
        rp = rep - 1;
      }
    }
    if (++rp < rep) continue;
    rp = 0;
    played.complete = whole && static_cast<Count>(c) + 1 == k;
    Found<bool> go_on = entry_ended(play.controls, play.settings, outputs, play.held.rounds, k);
    if (!go_on) {
      played.failed = failed_with(go_on.failure());
      return played;
    }
    if (!*go_on) break;
    ++c;
  }
  return played;
}
}  // namespace

SecondClock platform_clock() {
  return SecondClock{[] { return platform::clock_seconds(); }, [] { return platform::ms_to_next_second(); }};
}

Ending play_tournament(TournamentState& tournament, Runner& runner, Count k, Sinks& outputs, HeldOutputs& held,
                       const std::string& stale_command, const SecondClock& clock) {
  const TournamentState& settings = tournament;
  Controls controls;
  controls.stale_stamp = stale_command;
  TimeRow row(settings, controls, held);
  const Play play{settings, tournament.in, tournament.data, tournament.c, rounds_of(tournament, held), controls, row, held};
  const std::span<const std::string> robots(settings.srob.data(), static_cast<std::size_t>(settings.numrob));
  announce_pace(settings, k);
  const RunPlaces places = window_places(settings, k);
  if (std::optional<Failure> failure = make_work_dirs(places.dirs, robots, settings.dirstring))
    return failed_with(std::move(*failure));
  row.start_clock(k);
  // A round's runs are of the same entries as the last's: the pace goes on.
  EntryPace pace = start_pace(settings, clock.second());
  std::optional<Ending> failed;
  // A round's last run has been committed: the next round's runs start as
  // soon as it is decided.
  bool later_round = false;
  const bool complete = play_rounds(k, play.rounds, controls, [&](Count entries) {
    if (later_round)
      if (std::optional<Failure> failure = outputs.round_started(RoundStarted{entries})) {
        failed = failed_with(std::move(*failure));
        return false;
      }
    later_round = true;
    RunWindow window(runner, plan_of(play, entries, places, pace, clock), pace);
    RoundPlayed played = play_entries(play, window, places, outputs, entries);
    if (played.failed) {
      failed = std::move(played.failed);
      return false;
    }
    window.stop_all();
    pace = window.pace();
    return played.complete;
  });
  if (failed) return std::move(*failed);
  remove_work_dirs(places.dirs, robots);
  return close_tournament(controls, settings, outputs, k, complete);
}

Sinks tournament_outputs(Checkpoints& checkpoints, const TournamentState& t, HeldOutputs& held) {
  Sinks outputs;
  outputs.add(checkpoint_sink(checkpoints, t, held));
  outputs.add(log_sink(held.log));
  outputs.add(archive_sink(t, held.archive, held.page));
  outputs.add(counter_sink(t));
  outputs.add(screen_leaving_sink());
  outputs.add(results_file_sink(t));
  outputs.add(page_sink(t, held));
  outputs.add(progress_line_sink(t, held.session));
  outputs.add(screen_sink(t));
  return outputs;
}
