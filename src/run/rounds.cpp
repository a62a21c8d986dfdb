#include "run/rounds.h"

#include <string>

#include "platform/explain.h"
#include "results/held_outputs.h"
#include "results/pace.h"
#include "results/round_sums.h"
#include "run/controls.h"
#include "run/schedule.h"

RoundVerdict round_verdict(const PageStats& stats, const std::vector<int>& order, int round, double seconds) {
  if (ranking_settled(stats, order, static_cast<double>(ts.settle) / 100.0, round, static_cast<int>(most_rounds())))
    return RoundVerdict::settled;
  if (ts.hour_limit > 0 ? seconds >= 3600.0 * static_cast<double>(ts.hour_limit) : round >= most_rounds())
    return RoundVerdict::limit;
  return RoundVerdict::another;
}

namespace {
std::string rounds_text(int rounds) { return std::to_string(rounds) + (rounds == 1 ? " giro" : " giri"); }

void tell_end(RoundVerdict verdict, const PageStats& stats, const std::vector<int>& order) {
  const int rounds = static_cast<int>(ts.round);
  if (verdict == RoundVerdict::settled) {
    platform::explain_at_exit("classifica stabilita al %d %% dopo %s", static_cast<int>(ts.settle),
                              rounds_text(rounds).c_str());
    return;
  }
  const std::string limit = ts.hour_limit > 0 ? std::to_string(ts.hour_limit) + (ts.hour_limit == 1 ? " ora" : " ore")
                                              : rounds_text(static_cast<int>(most_rounds()));
  platform::explain_at_exit("limite di %s raggiunto dopo %s: classifica non stabilita al %d %% (ogni coppia vicina "
                            "doveva essere separata al %s %%, la meno separata lo e' al %s %%)",
                            limit.c_str(), rounds_text(rounds).c_str(), static_cast<int>(ts.settle),
                            needed_text(rounds, ts.settle, most_rounds()).c_str(), reached_text(least_separation(stats, order)).c_str());
}
}  // namespace

bool next_round(Count& k) {
  // A schedule with no entry has nothing to repeat (its start said why).
  HeldOutputs& held = held_outputs();
  if (held.rounds.combinations.empty()) return false;
  const PageStats stats = round_stats(held.rounds, entry_width(), standings_of(ts));
  const std::vector<int> order = standings_order(standings_of(ts));
  const double seconds = static_cast<double>(ts.played_secs) + held.session.pace().seconds;
  const RoundVerdict verdict = round_verdict(stats, order, static_cast<int>(ts.round), seconds);
  if (verdict != RoundVerdict::another) {
    tell_end(verdict, stats, order);
    return false;
  }
  ts.bias += static_cast<std::int32_t>(k);
  ++ts.round;
  k = build_round_schedule(ts.round);
  if (k == 0) {
    platform::explain_at_exit("nessun incontro da giocare nel giro %d", static_cast<int>(ts.round));
    return false;
  }
  held.session.next_round(k, ts.rep);
  return true;
}

bool play_rounds(Count& k, const std::function<bool(Count)>& play_round) {
  for (;;) {
    const bool complete = play_round(k);
    if (!complete || exitmode != ExitMode::playing || !in_rounds() || !next_round(k)) return complete;
  }
}
