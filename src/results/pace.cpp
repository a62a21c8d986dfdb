// The session's clock and the text of its pace.
#include "results/pace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {
using Clock = std::chrono::steady_clock;

// The session as its loop started it.
struct SessionClock {
  bool started = false;
  Clock::time_point started_at;
  SessionPace pace;
};
SessionClock session;

std::string hms(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// One decimal, with the decimal comma.
std::string decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string s = text;
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}
}  // namespace

void reset_session() { session = SessionClock{}; }

void start_session(Count k) {
  session.started = true;
  session.started_at = Clock::now();
  session.pace = SessionPace{};
  session.pace.entries = k;
  session.pace.runs_total = static_cast<long long>(k) * ts.rep;
}

void count_session_run() { ++session.pace.runs_done; }

void session_round(Count k) {
  // The entries of the current round: those before it are in the bias.
  session.pace.entries = k;
  session.pace.runs_total += static_cast<long long>(k) * ts.rep;
}

SessionPace session_pace() {
  SessionPace now = session.pace;
  if (session.started) now.seconds = std::chrono::duration<double>(Clock::now() - session.started_at).count();
  return now;
}

std::string pace_text(double seconds, long long done, long long total, Int rep) {
  std::string text = "Trascorso " + hms(static_cast<long long>(seconds));
  if (rep < 1 || done < rep || seconds <= 0) return text;
  const double per_minute = static_cast<double>(done) / rep * 60.0 / seconds;
  const std::string rate =
      per_minute >= 1.0 ? decimal(per_minute) + " incontri/min" : decimal(per_minute * 60.0) + " incontri/ora";
  const double left = static_cast<double>(total - done) * seconds / static_cast<double>(done);
  // In rounds the time left is the current round's: whether another one
  // follows is known only at its end.
  return text + "  -  " + rate + "  -  mancano circa " + hms(std::llround(left)) + (in_rounds() ? " a fine giro" : "");
}
