// The window of the parallel player: the runs dispatched and not yet
// committed, in table order. Runs are dispatched entry by entry,
// repetition by repetition, each drawing its in-entry shuffle at dispatch
// on the order the entry's last dispatched run left, and handed back
// strictly in that order however they end. Up to jobs runs go at once;
// every run of the window, running or waiting, has a place (a work
// directory, or the tournament directory for a window of one place) of its
// own. No run starts once an abort has been asked for. A paced run (run/pacing.h) waits in the window,
// its order drawn, for a second in which it may start, while the runs
// after it take the jobs.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "model/failure.h"
#include "platform/process.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "run/pacing.h"
#include "run/runner.h"
#include "run/work_dirs.h"

struct WindowRun {
  std::int32_t entry = 0;
  std::array<signed char, 4> order{};  // the robots' order on its command line
  engine::Command cmd;
  std::size_t place = 0;  // its work directory
  int id = -1;            // the runner's, while it runs
  bool started = false;   // its start was tried
  bool done = false;
  platform::ProcStatus status;
};

// What a wait for the runner came to: the run that ended (nothing when the
// time was up), or the failure of what was written during it, which cuts
// the wait short.
struct Awaited {
  Awaited(std::optional<RunEnd> ended = std::nullopt) : end(ended) {}
  Awaited(Failure failed) : failure(std::move(failed)) {}
  std::optional<RunEnd> end;
  std::optional<Failure> failure;
};

// What the window plays: entries 0 to entries-1 of rep runs each.
struct WindowPlan {
  Count entries = 0;
  Int rep = 1;
  int jobs = 1;
  int width = 4;
  RunPlaces places;
  // The entry's order in the table, which its first run starts from.
  std::function<void(std::int32_t entry, signed char* order)> table_order;
  // The in-entry shuffle, drawn at dispatch.
  std::function<void(signed char* order)> shuffle;
  // The command of a run of the robots in the order given.
  std::function<engine::Command(const signed char* order)> command;
  // Told of each run of entry once its order is drawn (the DOS build's
  // progress line); may be empty.
  std::function<void(std::int32_t entry)> drawn;
  // Waits for the runner as the player does (the time row goes on), at
  // most limit_ms (-1: no limit): the run that ended, id -1 when none runs
  // or for an abort; nothing when the time is up; or the failure that cut
  // the wait short.
  std::function<Awaited(Runner&, int limit_ms)> await;
  // Whether runs are paced (run/pacing.h), and the clock's second.
  bool paced = false;
  std::function<std::int64_t()> second;
  // Milliseconds until the clock's next second.
  std::function<int()> to_next_second;
};

// The oldest run of the window, ended; aborted when the wait was cut short
// by an abort, failure when by a failure (the run is then still in the
// window).
struct TakenRun {
  WindowRun run;
  bool aborted = false;
  std::optional<Failure> failure;
};

class RunWindow {
 public:
  // pace: what earlier runs of the tournament (an earlier round's) left.
  RunWindow(Runner& runner, WindowPlan plan, EntryPace pace = EntryPace{});
  RunWindow(const RunWindow&) = delete;
  RunWindow& operator=(const RunWindow&) = delete;
  // Starts runs in table order while a job and a place are free and the
  // next run belongs to an entry up to last_entry.
  void fill(std::int32_t last_entry);
  // Waits until the oldest run has ended and takes it out; a run that ends
  // before it hands its job on to the next run at once (up to last_entry).
  // Its place is free again at the next fill: read its report before.
  TakenRun take_front(std::int32_t last_entry);
  // Takes in, without waiting, the runs that have ended by now and hands
  // their jobs on (up to last_entry): the player calls it before it writes
  // the standings, the page or a checkpoint, so that no job idles then.
  void collect(std::int32_t last_entry);
  // Stops the runs of the entries after entry and drops them; the next
  // run dispatched is the first of entry+1.
  void stop_after(std::int32_t entry);
  // Stops every run of the window and drops it.
  void stop_all();
  std::size_t size() const { return runs_.size(); }
  int running() const { return running_; }
  const EntryPace& pace() const { return pace_; }

 private:
  void drop(bool beyond_only, std::int32_t entry);
  bool may_plan(std::int32_t last_entry) const;
  void plan_one();
  void start_ready();
  void start(WindowRun& run);
  bool waiting() const;
  void note_end(const RunEnd& end);

  Runner& runner_;
  WindowPlan plan_;
  std::deque<WindowRun> runs_;
  int running_ = 0;
  std::vector<bool> busy_;  // places in use
  std::int32_t next_entry_ = 0;
  Int next_rep_ = 0;
  std::array<signed char, 4> carry_{};  // the order the entry's last dispatched run left
  EntryPace pace_;
};
