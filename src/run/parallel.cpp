// Runs are dispatched in table order (entry by entry, repetition by
// repetition), each drawing its in-entry shuffle at dispatch on a copy of
// the entry, and committed strictly in that order: report, log, poll,
// progress and refresh happen exactly as in a sequential run. Up to
// ts.jobs runs go at once; one that ends before those ahead of it in table
// order waits for its turn, so that a long run holds back only its own
// commit, not the processors. Every run of the window, running or waiting,
// has a work directory of its own inside the tournament directory.
#include "run/parallel.h"

#include <cerrno>
#include <cstring>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "results/pace.h"
#include "results/report.h"
#include "results/standings.h"
#include "run/controls.h"
#include "run/engine.h"
#include "run/schedule.h"
#include "run/time_row.h"

namespace {
struct Run {
  std::int32_t entry = 0;
  std::array<signed char, 4> order{};
  platform::EngineCommand cmd;
  std::size_t slot = 0;
  int pid = -1;
  bool done = false;
  platform::ProcStatus status;
};

// Places in the window per run at once: room for the runs that end behind a
// long one to wait for their turn while others take their processors.
constexpr int kWindowPerJob = 4;

std::deque<Run> window;     // dispatched and not yet committed, in table order
int running = 0;            // runs of the window not yet ended, at most ts.jobs
std::vector<bool> busy;     // work directories in use, one per place in the window
std::int32_t next_entry = 0;
Int next_rep = 0;
std::array<signed char, 4> carry{};  // the order the entry's last dispatched run left

// Each work directory holds a link to every robot of the tournament; there
// are as many as the window has places, and no more than the runs to play.
void make_work_dirs(Count k) {
  const Count runs = k * static_cast<Count>(ts.rep);
  const Count places = static_cast<Count>(kWindowPerJob) * static_cast<Count>(ts.jobs);
  busy.assign(static_cast<std::size_t>(runs < places ? runs : places), false);
  const std::vector<std::string> names(ts.srob.begin(), ts.srob.begin() + ts.numrob);
  for (std::size_t s = 0; s < busy.size(); ++s) {
    const std::string dir = work_dir_name(s);
    if (!platform::make_work_dir(dir, names)) {
      const int error = errno;
      fatal("Errore nell'apertura dei files\n",
            ts.dirstring + "/" + dir + ": " + std::strerror(error));
    }
  }
}

void remove_work_dirs() {
  for (std::size_t s = 0; s < busy.size(); ++s) {
    const std::string dir = work_dir_name(s);
    platform::remove_file(dir + "/" + platform::kReportFile);
    for (int i = 0; i < ts.numrob; ++i) platform::remove_robot_entry(dir, ts.srob[i]);
    platform::remove_dir(dir);
  }
}

void stop_runs(bool beyond_current_only) {
  std::vector<int> stopping;
  for (auto it = window.begin(); it != window.end();) {
    if (beyond_current_only && it->entry <= ts.c) {
      ++it;
      continue;
    }
    if (!it->done) {
      if (it->pid > 0) stopping.push_back(it->pid);
      --running;
    }
    busy[it->slot] = false;
    it = window.erase(it);
  }
  // All at once, so that they share one grace.
  platform::stop_children(stopping);
  // Nothing beyond the current entry is dispatched again.
  if (next_entry > ts.c + 1 || (next_entry == ts.c + 1 && next_rep > 0)) {
    next_entry = ts.c + 1;
    next_rep = 0;
  }
}

bool may_dispatch(Count k) {
  if (static_cast<Count>(next_entry) >= k || running >= ts.jobs || window.size() >= busy.size()) return false;
  // After a save request only the current entry's runs are still played.
  return exitmode == ExitMode::playing || next_entry == ts.c;
}

void dispatch(Count k) {
  while (may_dispatch(k)) {
    const int width = entry_width();
    if (next_rep == 0)
      for (int p = 0; p < width; ++p) carry[p] = ts.in[static_cast<std::size_t>(next_entry) * width + p];
    if (ts.f2f)
      mischiaf2f(0, carry.data());
    else
      mischia(0, carry.data());
    Run run;
    run.entry = next_entry;
    run.order = carry;
    run.cmd = engine_command(carry.data());
    for (run.slot = 0; busy[run.slot];) ++run.slot;
    busy[run.slot] = true;
    const platform::Started started = platform::start_engine(run.cmd, work_dir_name(run.slot));
    run.pid = started.pid;
    run.status.error = started.error;
    if (run.pid < 0)
      run.done = true;
    else
      ++running;
    window.push_back(std::move(run));
    if (++next_rep == ts.rep) {
      next_rep = 0;
      ++next_entry;
    }
  }
}

// Waits until the oldest run of the window has ended. A run that ends
// before it hands its processor on to the next run in table order at once;
// with a time row, the row goes on meanwhile.
void await_front(Count k) {
  while (!window.front().done) {
    const platform::Reaped reaped = console::has_time_row() ? await_any_run() : platform::wait_any();
    if (reaped.pid < 0 && platform::abort_requested()) {
      const std::string text = window.front().cmd.text;
      stop_runs(false);
      interrupted(text);
    }
    if (reaped.pid < 0) {
      window.front().done = true;
      window.front().status.error = errno;
      --running;
      break;
    }
    // A pid may come again once its run was reaped: only a running run owns it.
    for (auto& run : window)
      if (!run.done && run.pid == reaped.pid) {
        run.done = true;
        run.status = reaped.status;
        --running;
        break;
      }
    dispatch(k);
  }
}

// Reads the committed run's report into the score table, as a sequential
// run would have done right after it.
void commit(Run& run) {
  // The entry takes the run's order first, as a sequential run shuffles the
  // table itself before it starts the engine: a checkpoint written on a
  // failure below then holds the same table.
  const int width = entry_width();
  signed char* entry = &ts.in[static_cast<std::size_t>(run.entry) * width];
  for (int p = 0; p < width; ++p) entry[p] = run.order[p];
  if (platform::abort_requested()) {
    stop_runs(false);
    interrupted(run.cmd.text);
  }
  if (!run.status.ok()) {
    const std::string text = run.cmd.text;
    const platform::ProcStatus status = run.status;
    stop_runs(false);
    run_failed(text, status);
  }
  const std::string report = work_dir_name(run.slot) + "/" + platform::kReportFile;
  if (ts.f2f)
    analisif2f(report, entry);
  else
    analisi(report, entry);
  busy[run.slot] = false;
}
}  // namespace

void play_parallel(Count k) {
  make_work_dirs(k);
  start_clock(k);
  bool complete = true;
  Int rp = 0;
  for (ts.c = 0; static_cast<Count>(ts.c) < k;) {
    dispatch(k);
    if (rp == 0) show_progress(k);
    await_front(k);
    Run run = std::move(window.front());
    window.pop_front();
    commit(run);
    count_session_run();
    if (exitmode == ExitMode::playing) {
      poll(k);
      if (exitmode == ExitMode::save) stop_runs(true);
      if (exitmode == ExitMode::quit) {
        complete = rp + 1 == ts.rep && static_cast<Count>(ts.c) + 1 == k;
        break;
      }
    }
    if (++rp < ts.rep) continue;
    rp = 0;
    complete = static_cast<Count>(ts.c) + 1 == k;
    if (!entry_ended(k)) break;
    ++ts.c;
  }
  stop_runs(false);
  remove_work_dirs();
  close_tournament(k, complete);
}
