// The time row: the clock of this session, the text of a waiting request,
// and the wait for an engine run that keeps both on the screen.
#include "run/time_row.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "platform/files.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "results/page.h"
#include "results/held_outputs.h"
#include "run/controls.h"

namespace {
using Clock = std::chrono::steady_clock;

// The row as last drawn, once the session's clock runs.
struct TimeRow {
  bool running = false;
  bool drawn = false;
  Clock::time_point drawn_at;
  std::string shown_request;
};
TimeRow row;

const char* const kSave = "Salvataggio richiesto: al termine dell'incontro in corso";

// A quit and a refresh come after the engine run in progress: the whole
// entry, or in X mode its one match.
std::string after_run(const char* what) {
  return std::string(what) + (ts.rep == 1 ? " al termine dell'incontro in corso" : " al termine della partita in corso");
}

std::string quit_text() { return after_run("Abbandono richiesto:") + ", senza salvare"; }
std::string refresh_text() { return after_run("Aggiornamento richiesto:"); }

std::string request_text(ExitMode request) {
  if (request == ExitMode::save) return kSave;
  if (request == ExitMode::quit) return quit_text();
  return refresh_text();
}

// What the next look for a request will act on, in the order it looks:
// a signal, the command file of the tournament directory, the one of the
// start directory, a key.
std::string request() {
  if (platform::stop_requested()) return kSave;
  if (exitmode != ExitMode::playing) return request_text(exitmode);
  for (const std::string& path : kCommandFiles)
    if (const auto word = command_word_at(path)) return request_text(word_request(*word));
  const int key = console::peek_key();
  return key < 0 ? std::string() : request_text(key_request(key));
}

int ms_to_next_draw() {
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - row.drawn_at).count();
  return static_cast<int>(std::clamp<long long>(1000 - since, 0, 1000));
}
}  // namespace

void reset_time_row() { row = TimeRow{}; }

void start_clock(Count k) {
  row.running = true;
  held_outputs().session.start(k, ts.rep);
  row.drawn = false;
  show_time();
}


void show_time() {
  if (!row.running || !console::has_time_row()) return;
  const auto now = Clock::now();
  const std::string wanted = request();
  if (row.drawn && wanted == row.shown_request && now - row.drawn_at < std::chrono::seconds(1)) return;
  row.drawn = true;
  row.shown_request = wanted;
  row.drawn_at = now;
  const SessionPace pace = held_outputs().session.pace();
  console::show_time_row(
      wanted.empty() ? pace_text(pace.seconds, pace.runs_done, pace.runs_total, ts.rep, in_rounds()) : wanted);
}

std::optional<RunEnd> await_run_end(Runner& runner, int limit_ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(limit_ms);
  for (;;) {
    // Without the row nothing is drawn: the wait ends with a run, a signal
    // or the limit.
    const bool shown = console::has_time_row();
    const bool keys = shown && console::peek_key() < 0;
    int timeout = shown ? ms_to_next_draw() : -1;
    // A page the last refreshes left due is written while the engine plays.
    if (const int page = held_outputs().page.due_ms(); page >= 0 && (timeout < 0 || page < timeout)) timeout = page;
    if (limit_ms >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      if (timeout < 0 || left < timeout) timeout = static_cast<int>(left);
    }
    if (const std::optional<RunEnd> end = runner.wait(timeout, keys)) return *end;
    if (platform::abort_requested()) return RunEnd{};
    HeldOutputs& held = held_outputs();
    if (const auto failed = held.page.write_due(ts, held.session.pace())) stop(*failed);
    show_time();
  }
}
