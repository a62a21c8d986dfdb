// A tournament in rounds (-s): every round plays each combination of the
// schedule with the command file's matches, so that whenever it stops each
// robot has played each of its combinations equally often. After each whole
// round the standings' order is looked at; the tournament ends once every
// two neighbours are apart at the confidence asked for, or at its limit.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "qzl/state.h"
#include "results/held_outputs.h"
#include "results/page_stats.h"
#include "run/controls.h"

enum class RoundVerdict { settled, limit, another };

// What the look after round `round` finds, by the settings' confidence and
// limit: stats and order (best first) of all the rounds played, seconds of
// play in all sessions.
RoundVerdict round_verdict(const TournamentState& settings, const PageStats& stats, const std::vector<int>& order,
                           int round, double seconds);
// What the rounds read and move on: the settings and score table (read
// only), the match table each round rebuilds, the entries of the rounds
// before and the round being played.
struct RoundsOf {
  const TournamentState& settings;
  std::vector<signed char>& in;
  std::int32_t& bias;
  Int& round;
  HeldOutputs& held;  // their sums and the session's clock
};
// The rounds of the tournament t, whose record they move on.
inline RoundsOf rounds_of(TournamentState& t, HeldOutputs& held) { return RoundsOf{t, t.in, t.bias, t.round, held}; }
// After the k entries of a round have all been completed: whether another
// round follows. If so its table is built and k becomes its entries (the
// player tells its outputs of the new round before it plays it); if not,
// why the tournament ends is said on standard error at the end.
bool next_round(Count& k, const RoundsOf& rounds);
// The rounds of a tournament: play_round plays the k entries of the table
// and says whether it played them all; after each round played whole, and
// with no request waiting in controls, next_round decides on the next one.
// A tournament not in rounds plays its one round. Whether the last round was
// played whole.
bool play_rounds(Count& k, const RoundsOf& rounds, const Controls& controls, const std::function<bool(Count)>& play_round);
