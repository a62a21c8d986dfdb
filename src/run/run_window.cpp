#include "run/run_window.h"

#include <cerrno>
#include <utility>

#include "core/places.h"
#include "platform/signals.h"

RunWindow::RunWindow(Runner& runner, WindowPlan plan)
    : runner_(runner), plan_(std::move(plan)), busy_(plan_.places, false) {}

bool RunWindow::may_dispatch(std::int32_t last_entry) const {
  return static_cast<Count>(next_entry_) < plan_.entries && next_entry_ <= last_entry && running_ < plan_.jobs &&
         runs_.size() < busy_.size();
}

void RunWindow::dispatch_one() {
  if (next_rep_ == 0) plan_.table_order(next_entry_, carry_.data());
  plan_.shuffle(carry_.data());
  WindowRun run;
  run.entry = next_entry_;
  run.order = carry_;
  run.cmd = plan_.command(carry_.data());
  while (busy_[run.place]) ++run.place;
  busy_[run.place] = true;
  const platform::Started started = runner_.start(run.cmd, work_dir_name(run.place));
  run.id = started.pid;
  run.status.error = started.error;
  if (run.id < 0)
    run.done = true;
  else
    ++running_;
  runs_.push_back(std::move(run));
  if (++next_rep_ == plan_.rep) {
    next_rep_ = 0;
    ++next_entry_;
  }
}

void RunWindow::fill(std::int32_t last_entry) {
  while (may_dispatch(last_entry)) dispatch_one();
}

// An id may come again once its run has ended: only a running run owns it.
void RunWindow::note_end(const RunEnd& end) {
  for (WindowRun& run : runs_)
    if (!run.done && run.id == end.id) {
      run.done = true;
      run.status = end.status;
      --running_;
      return;
    }
}

TakenRun RunWindow::take_front(std::int32_t last_entry) {
  while (!runs_.front().done) {
    const RunEnd end = plan_.await(runner_);
    if (end.id < 0 && platform::abort_requested()) return TakenRun{runs_.front(), true};
    if (end.id < 0) {
      // Nothing left to wait for, though the oldest run has not been seen ending.
      runs_.front().done = true;
      runs_.front().status.error = ECHILD;
      --running_;
      break;
    }
    note_end(end);
    fill(last_entry);
  }
  TakenRun taken{std::move(runs_.front()), false};
  runs_.pop_front();
  busy_[taken.run.place] = false;
  return taken;
}

void RunWindow::drop(bool beyond_only, std::int32_t entry) {
  std::vector<int> stopping;
  for (auto it = runs_.begin(); it != runs_.end();) {
    if (beyond_only && it->entry <= entry) {
      ++it;
      continue;
    }
    if (!it->done) {
      stopping.push_back(it->id);
      --running_;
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
