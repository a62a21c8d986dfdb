// The session's clock and the text of its pace.
#include "results/pace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {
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

void SessionClock::start(Count k, Int runs_per_entry) {
  started_ = true;
  started_at_ = Clock::now();
  pace_ = SessionPace{};
  pace_.entries = k;
  pace_.runs_total = static_cast<long long>(k) * runs_per_entry;
}

void SessionClock::next_round(Count k, Int runs_per_entry) {
  // The entries of the current round: those before it are in the bias.
  pace_.entries = k;
  pace_.runs_total += static_cast<long long>(k) * runs_per_entry;
}

SessionPace SessionClock::pace() const {
  SessionPace now = pace_;
  if (started_) now.seconds = std::chrono::duration<double>(Clock::now() - started_at_).count();
  return now;
}

std::string pace_text(double seconds, long long done, long long total, Int runs_per_entry, bool in_rounds) {
  std::string text = "Trascorso " + hms(static_cast<long long>(seconds));
  if (runs_per_entry < 1 || done < runs_per_entry || seconds <= 0) return text;
  const double per_minute = static_cast<double>(done) / runs_per_entry * 60.0 / seconds;
  const std::string rate =
      per_minute >= 1.0 ? decimal(per_minute) + " incontri/min" : decimal(per_minute * 60.0) + " incontri/ora";
  const double left = static_cast<double>(total - done) * seconds / static_cast<double>(done);
  // In rounds the time left is the current round's: whether another one
  // follows is known only at its end.
  return text + "  -  " + rate + "  -  mancano circa " + hms(std::llround(left)) + (in_rounds ? " a fine giro" : "");
}
