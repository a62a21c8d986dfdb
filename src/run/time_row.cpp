// The time row: the clock of this session, the text of a waiting request,
// and the wait for an engine run that keeps both on the screen.
#include "run/time_row.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "model/settings.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/seconds.h"
#include "platform/signals.h"
#include "results/page.h"

namespace {
const char* const kSave = "Salvataggio richiesto: al termine dell'incontro in corso";

// The milliseconds from now to until, none below 0.
int ms_left(std::int64_t until_ms) {
  return static_cast<int>(std::max<std::int64_t>(until_ms - platform::monotonic_ms(), 0));
}
}  // namespace

// A quit and a refresh come after the engine run in progress: the whole
// entry, or in X mode its one match.
std::string TimeRow::after_run(const char* what) const {
  return std::string(what) + (t_.rep == 1 ? " al termine dell'incontro in corso" : " al termine della partita in corso");
}

std::string TimeRow::request_text(ExitMode request) const {
  if (request == ExitMode::save) return kSave;
  if (request == ExitMode::quit) return after_run("Abbandono richiesto:") + ", senza salvare";
  return after_run("Aggiornamento richiesto:");
}

// What the next look for a request will act on, in the order it looks:
// a signal, the command file of the tournament directory, the one of the
// start directory, a key.
std::string TimeRow::request() {
  if (platform::stop_requested()) return kSave;
  if (controls_.exit != ExitMode::playing) return request_text(controls_.exit);
  for (const std::string& path : kCommandFiles)
    if (const auto word = command_word_at(controls_, path)) return request_text(word_request(*word));
  const int key = console::peek_key();
  return key < 0 ? std::string() : request_text(key_request(key));
}

int TimeRow::ms_to_next_draw() const {
  const std::int64_t since = platform::monotonic_ms() - drawn_at_ms_;
  return static_cast<int>(std::clamp<std::int64_t>(1000 - since, 0, 1000));
}

void TimeRow::start_clock(Count k) {
  running_ = true;
  held_.session.start(k, t_.rep);
  drawn_ = false;
  show();
}

void TimeRow::show() {
  if (!running_ || !console::has_time_row()) return;
  const std::int64_t now = platform::monotonic_ms();
  const std::string wanted = request();
  if (drawn_ && wanted == shown_request_ && now - drawn_at_ms_ < 1000) return;
  drawn_ = true;
  shown_request_ = wanted;
  drawn_at_ms_ = now;
  const SessionPace pace = held_.session.pace();
  console::show_time_row(
      wanted.empty() ? pace_text(pace.seconds, pace.runs_done, pace.runs_total, t_.rep, in_rounds(t_)) : wanted);
}

Awaited TimeRow::await_run_end(Runner& runner, int limit_ms) {
  const std::int64_t until = platform::monotonic_ms() + limit_ms;
  for (;;) {
    // Without the row nothing is drawn: the wait ends with a run, a signal
    // or the limit.
    const bool shown = console::has_time_row();
    const bool keys = shown && console::peek_key() < 0;
    int timeout = shown ? ms_to_next_draw() : -1;
    // A page the last refreshes left due is written while the engine plays.
    if (const int page = held_.page.due_ms(); page >= 0 && (timeout < 0 || page < timeout)) timeout = page;
    if (limit_ms >= 0) {
      const int left = ms_left(until);
      if (left <= 0) return Awaited{};
      if (timeout < 0 || left < timeout) timeout = left;
    }
    if (const std::optional<RunEnd> end = runner.wait(timeout, keys)) return Awaited{end};
    if (platform::abort_requested()) return Awaited{RunEnd{}};
    if (std::optional<Failure> failed = held_.page.write_due(t_, held_.session.pace())) return std::move(*failed);
    show();
  }
}
