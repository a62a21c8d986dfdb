#include "run/run_window.h"

#include <cerrno>
#include <utility>

#include "platform/signals.h"

RunWindow::RunWindow(Runner& runner, WindowPlan plan, EntryPace pace)
    : runner_(runner), plan_(std::move(plan)), busy_(plan_.places.count(), false), pace_(std::move(pace)) {}

bool RunWindow::may_plan(std::int32_t last_entry) const {
  return static_cast<Count>(next_entry_) < plan_.entries && next_entry_ <= last_entry && running_ < plan_.jobs &&
         runs_.size() < busy_.size();
}

// Draws the next run's order, in table order, and gives it a place.
void RunWindow::plan_one() {
  if (next_rep_ == 0) plan_.table_order(next_entry_, carry_.data());
  plan_.shuffle(carry_.data());
  WindowRun run;
  run.entry = next_entry_;
  run.order = carry_;
  run.cmd = plan_.command(carry_.data());
  if (plan_.drawn) plan_.drawn(run.entry);
  while (busy_[run.place]) ++run.place;
  busy_[run.place] = true;
  runs_.push_back(std::move(run));
  if (++next_rep_ == plan_.rep) {
    next_rep_ = 0;
    ++next_entry_;
  }
}

void RunWindow::start(WindowRun& run) {
  run.started = true;
  const platform::Started started = runner_.start(run.cmd, plan_.places.dir(run.place));
  run.id = started.pid;
  run.status.error = started.error;
  if (run.id < 0) {
    run.done = true;
    return;
  }
  ++running_;
  if (plan_.paced) pace_.started(run.entry, run.order);
}

// Starts the runs not started yet, in table order, that may start now.
void RunWindow::start_ready() {
  if (platform::abort_requested()) return;
  const std::int64_t now = plan_.paced ? plan_.second() : 0;
  for (WindowRun& run : runs_) {
    if (running_ >= plan_.jobs) return;
    if (!run.started && (!plan_.paced || pace_.may_start(run.entry, run.order, now))) start(run);
  }
}

void RunWindow::fill(std::int32_t last_entry) {
  start_ready();
  while (may_plan(last_entry)) {
    plan_one();
    start_ready();
  }
}

bool RunWindow::waiting() const {
  for (const WindowRun& run : runs_)
    if (!run.started) return true;
  return false;
}

// An id may come again once its run has ended: only a running run owns it.
void RunWindow::note_end(const RunEnd& end) {
  for (WindowRun& run : runs_)
    if (run.started && !run.done && run.id == end.id) {
      run.done = true;
      run.status = end.status;
      --running_;
      if (plan_.paced) pace_.ended(run.entry, run.order, plan_.second());
      return;
    }
}

TakenRun RunWindow::take_front(std::int32_t last_entry) {
  while (!runs_.front().done) {
    if (platform::abort_requested()) return TakenRun{runs_.front(), true, std::nullopt};
    // A run that waits for its second is started as soon as the second comes.
    Awaited awaited = plan_.await(runner_, waiting() ? plan_.to_next_second() : -1);
    if (awaited.failure) return TakenRun{runs_.front(), false, std::move(awaited.failure)};
    const std::optional<RunEnd>& end = awaited.end;
    if (end && end->id < 0 && platform::abort_requested()) return TakenRun{runs_.front(), true, std::nullopt};
    if (end && end->id < 0) {
      // Nothing left to wait for, though the oldest run has not been seen ending.
      runs_.front().done = true;
      runs_.front().status.error = ECHILD;
      if (runs_.front().started) --running_;
      break;
    }
    if (end) note_end(*end);
    fill(last_entry);
  }
  TakenRun taken{std::move(runs_.front()), false, std::nullopt};
  runs_.pop_front();
  busy_[taken.run.place] = false;
  pace_.forget_past();
  return taken;
}

void RunWindow::collect(std::int32_t last_entry) {
  while (running_ > 0) {
    const std::optional<RunEnd> end = runner_.wait(0, false);
    if (!end || end->id < 0) break;
    note_end(*end);
    fill(last_entry);
  }
}

void RunWindow::drop(bool beyond_only, std::int32_t entry) {
  std::vector<int> stopping;
  for (auto it = runs_.begin(); it != runs_.end();) {
    if (beyond_only && it->entry <= entry) {
      ++it;
      continue;
    }
    if (it->started && !it->done) {
      stopping.push_back(it->id);
      --running_;
      if (plan_.paced) pace_.ended(it->entry, it->order, plan_.second());
    }
    busy_[it->place] = false;
    it = runs_.erase(it);
  }
  // All at once, so that they share one grace.
  if (!stopping.empty()) runner_.stop(stopping);
}

void RunWindow::stop_after(std::int32_t entry) {
  drop(true, entry);
  // Nothing beyond the entry is dispatched again.
  if (next_entry_ > entry + 1 || (next_entry_ == entry + 1 && next_rep_ > 0)) {
    next_entry_ = entry + 1;
    next_rep_ = 0;
  }
}

void RunWindow::stop_all() { drop(false, 0); }
