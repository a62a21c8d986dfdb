/*
 * Drives a tournament in rounds, deciding after each completed round whether another follows.
 * play_rounds has its callback play the table, then next_round turns the held sums and standings
 * into a verdict. That verdict either ends the play with a message or has the match table rebuilt
 * for the next pass. The entry count, bias and round number are changed through references, so the
 * caller's tournament moves on with them.
 */
#include "run/rounds.h"

#include <string>

#include "model/settings.h"
#include "platform/explain.h"
#include "results/held_outputs.h"
#include "results/pace.h"
#include "results/round_sums.h"
#include "run/controls.h"
#include "run/schedule.h"

RoundVerdict round_verdict(const TournamentState& settings, const PageStats& stats, const std::vector<int>& order,
                           int round, double seconds) {
  const Int most = most_rounds(settings);
  // Tested before the limit, so a last allowed round that settles the ranking counts as settled.
  if (ranking_settled(stats, order, static_cast<double>(settings.settle) / 100.0, round, static_cast<int>(most)))
    return RoundVerdict::settled;
  // An hour limit replaces the round limit, since most_rounds is then 0 and any round would reach
  // it. With 2 hours, 7199 seconds go on and 7200 stop.
  if (settings.hour_limit > 0 ? seconds >= 3600.0 * static_cast<double>(settings.hour_limit) : round >= most)
    return RoundVerdict::limit;
  return RoundVerdict::another;
}

namespace {
std::string rounds_text(int rounds) { return std::to_string(rounds) + (rounds == 1 ? " giro" : " giri"); }

void tell_end(const TournamentState& settings, int rounds, RoundVerdict verdict, const PageStats& stats,
              const std::vector<int>& order) {
  if (verdict == RoundVerdict::settled) {
    platform::explain_at_exit("classifica stabilita al %d %% dopo %s", static_cast<int>(settings.settle),
                              rounds_text(rounds).c_str());
    return;
  }
  const Int hours = settings.hour_limit;
  const std::string limit = hours > 0 ? std::to_string(hours) + (hours == 1 ? " ora" : " ore")
                                      : rounds_text(static_cast<int>(most_rounds(settings)));
  platform::explain_at_exit("limite di %s raggiunto dopo %s: classifica non stabilita al %d %% (ogni coppia vicina "
                            "doveva essere separata al %s %%, la meno separata lo e' al %s %%)",
                            limit.c_str(), rounds_text(rounds).c_str(), static_cast<int>(settings.settle),
                            needed_text(rounds, settings.settle, most_rounds(settings)).c_str(), reached_text(least_separation(stats, order)).c_str());
}
}  // namespace

bool next_round(Count& k, const RoundsOf& rounds) {
  const TournamentState& settings = rounds.settings;
  // A schedule with no entry has nothing to repeat (its start said why).
  HeldOutputs& held = rounds.held;
  if (held.rounds.combinations.empty()) return false;
  const PageStats stats = round_stats(held.rounds, entry_width(settings), standings_of(settings));
  const std::vector<int> order = standings_order(standings_of(settings));
  const double seconds = static_cast<double>(settings.played_secs) + held.session.pace().seconds;
  const RoundVerdict verdict = round_verdict(settings, stats, order, static_cast<int>(rounds.round), seconds);
  if (verdict != RoundVerdict::another) {
    tell_end(settings, static_cast<int>(rounds.round), verdict, stats, order);
    return false;
  }
  // Must come before k is overwritten: bias 1 and k 2 give 3, then k becomes the new round's
  // count.
  rounds.bias += static_cast<std::int32_t>(k);
  ++rounds.round;
  // The order depends on the round number, so a resumed tournament draws the same table.
  k = build_round_schedule(rounds.in, settings, rounds.round);
  if (k == 0) {
    platform::explain_at_exit("nessun incontro da giocare nel giro %d", static_cast<int>(rounds.round));
    return false;
  }
  held.session.next_round(k, settings.rep);
  return true;
}

bool play_rounds(Count& k, const RoundsOf& rounds, const Controls& controls,
                 const std::function<bool(Count)>& play_round) {
  for (;;) {
    const bool complete = play_round(k);
    // next_round stands last because it changes the table and counters; an unfinished round or a
    // waiting request must leave them alone.
    if (!complete || controls.exit != ExitMode::playing || !in_rounds(rounds.settings) || !next_round(k, rounds))
      return complete;
  }
}
