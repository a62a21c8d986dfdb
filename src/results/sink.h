// The outputs of a tournament as sinks of the player's events: each output
// (the log, the archive, the results file, the page, the counting program,
// the screen, the -b line, the checkpoints) hears the same events in the
// order the outputs were added, and takes what it keeps from them. A new
// output is one more sink.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/failure.h"
#include "qzl/state.h"
#include "results/report.h"

// A run committed, in table order: its entry, the robots in the order of
// its command line, and its report as read.
struct RunCommitted {
  std::int32_t entry = 0;
  const signed char* order = nullptr;
  int width = 4;
  const ReportRead& read;
};

// An entry of a table of `entries` ended: played whole, or cut short by a
// request (a save request's save file is written now).
struct EntryEnded {
  Count entries = 0;
  std::int32_t entry = 0;
  bool requested = false;  // a request ends the tournament after it
  bool save = false;       // that request is a save
  bool refresh = false;    // played whole, and a refresh follows
};

// A tournament in rounds starts another round of `entries` entries, its
// table built.
struct RoundStarted {
  Count entries = 0;
};

// The standings as a refresh shows them: the score table, and how far the
// tournament is, entries of this run's `entries` (0 at a complete end).
struct Snapshot {
  const std::array<std::array<std::int32_t, 3>, kMaxRobots>& counts;
  Count entries = 0;
  bool final = false;  // the results at the end
};

// How the tournament closes: told before the final results (ending) and
// after them (ended).
struct TournamentEnd {
  Count entries = 0;
  bool complete = false;  // every entry played
  bool save = false;      // closed by a save request
};

class Sink {
 public:
  virtual ~Sink() = default;
  virtual std::optional<Failure> run_committed(const RunCommitted&) { return std::nullopt; }
  virtual std::optional<Failure> entry_ended(const EntryEnded&) { return std::nullopt; }
  virtual std::optional<Failure> round_started(const RoundStarted&) { return std::nullopt; }
  virtual std::optional<Failure> refreshed(const Snapshot&) { return std::nullopt; }
  virtual std::optional<Failure> ending(const TournamentEnd&) { return std::nullopt; }
  virtual std::optional<Failure> ended(const TournamentEnd&) { return std::nullopt; }
};

// Every sink of the tournament, told each event in turn; the first that
// fails stops the event there, and its failure is returned.
class Sinks {
 public:
  void add(std::unique_ptr<Sink> sink) { sinks_.push_back(std::move(sink)); }
  std::optional<Failure> run_committed(const RunCommitted& run) { return tell(&Sink::run_committed, run); }
  std::optional<Failure> entry_ended(const EntryEnded& entry) { return tell(&Sink::entry_ended, entry); }
  std::optional<Failure> round_started(const RoundStarted& round) { return tell(&Sink::round_started, round); }
  std::optional<Failure> refreshed(const Snapshot& snapshot) { return tell(&Sink::refreshed, snapshot); }
  std::optional<Failure> ending(const TournamentEnd& end) { return tell(&Sink::ending, end); }
  std::optional<Failure> ended(const TournamentEnd& end) { return tell(&Sink::ended, end); }

 private:
  template <class Event>
  std::optional<Failure> tell(std::optional<Failure> (Sink::*event)(const Event&), const Event& what) {
    for (const std::unique_ptr<Sink>& sink : sinks_)
      if (std::optional<Failure> failure = ((*sink).*event)(what)) return failure;
    return std::nullopt;
  }
  std::vector<std::unique_ptr<Sink>> sinks_;
};
