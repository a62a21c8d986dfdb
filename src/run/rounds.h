// A tournament in rounds (-s): every round plays each combination of the
// schedule with the command file's matches, so that whenever it stops each
// robot has played each of its combinations equally often. After each whole
// round the standings' order is looked at; the tournament ends once every
// two neighbours are apart at the confidence asked for, or at its limit.
#pragma once
#include <vector>

#include "qzl/state.h"
#include "results/page_stats.h"

enum class RoundVerdict { settled, limit, another };

// What the look after round `round` finds: stats and order (best first) of
// all the rounds played, seconds of play in all sessions.
RoundVerdict round_verdict(const PageStats& stats, const std::vector<int>& order, int round, double seconds);
// After the k entries of a round have all been completed: whether another
// round follows. If so its table is built, k becomes its entries and its
// checkpoint written; if not, why the tournament ends is said on standard
// error at the end.
bool next_round(Count& k);
