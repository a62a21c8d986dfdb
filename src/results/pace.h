// The clock of this session of play and the pace it gives: the time row on
// the screen and the results page read the same figures.
#pragma once
#include <chrono>
#include <string>

#include "qzl/state.h"

// The session's figures: seconds since its loop started, engine runs
// counted of the runs it plays, and its entries (0 before the loop).
struct SessionPace {
  double seconds = 0;
  long long runs_done = 0;
  long long runs_total = 0;
  Count entries = 0;
};

// The clock of this session of play: started with its loop, it counts the
// engine runs and gives the figures of its pace.
class SessionClock {
 public:
  // The session's clock starts with its loop: k entries of runs_per_entry runs each.
  void start(Count k, Int runs_per_entry);
  // A tournament in rounds goes on to another round of k entries.
  void next_round(Count k, Int runs_per_entry);
  // One more engine run of this session is in the score table.
  void count_run() { ++pace_.runs_done; }
  // The figures now.
  SessionPace pace() const;

 private:
  using Clock = std::chrono::steady_clock;
  bool started_ = false;
  Clock::time_point started_at_;
  SessionPace pace_;
};

// The pace as the time row shows it with no request waiting: the time
// played, and once an entry is done the entries a minute (an hour when
// fewer) and the time left, from runs_done of runs_total engine runs of
// runs_per_entry to an entry (in rounds, to the end of the current round).
std::string pace_text(double seconds, long long runs_done, long long runs_total, Int runs_per_entry, bool in_rounds);
