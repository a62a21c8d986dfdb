// The time row under the progress line: how long this session has played,
// its pace and the time left, or, once a request has come in, what it will
// do. It is drawn at least every second while an engine run is in flight,
// and only where the screen has the row (not in quiet mode, nor in the DOS
// build, whose engine copy writes below the standings).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "platform/process.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "results/held_outputs.h"
#include "results/pace.h"
#include "run/controls.h"
#include "run/run_window.h"
#include "run/runner.h"

// The row of one session, held by the player: it shows the requests of its
// controls, counts the session's pace on held's clock and writes held's
// page when a refresh left it due.
class TimeRow {
 public:
  TimeRow(const TournamentState& t, Controls& controls, HeldOutputs& held) : t_(t), controls_(controls), held_(held) {}
  // The session's clock starts with its loop: k entries of t.rep runs each.
  void start_clock(Count k);
  // Draws the row when a second has passed or the request has changed.
  void show();
  // Waits for any engine run of runner so that the row goes on and keys,
  // signals and remote commands are answered on it while the engine plays:
  // the run that ended; id -1 when none runs, or when a second signal asks
  // for the abort; nothing once limit_ms have passed (-1: no limit); the
  // failure of a page left due that could not be written, at once.
  Awaited await_run_end(Runner& runner, int limit_ms);

 private:
  std::string request();
  std::string request_text(ExitMode request) const;
  std::string after_run(const char* what) const;
  int ms_to_next_draw() const;

  const TournamentState& t_;
  Controls& controls_;
  HeldOutputs& held_;
  bool running_ = false;
  bool drawn_ = false;
  std::int64_t drawn_at_ms_ = 0;  // on platform::monotonic_ms
  std::string shown_request_;
};

// The time row's text with no request waiting is pace_text (results/pace.h).
