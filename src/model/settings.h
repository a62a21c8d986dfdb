// What the settings of a tournament say once read: how many matches an
// engine run and a combination play, its limits and intervals.
#pragma once
#include "qzl/state.h"

// X mode plays a combination as single-match runs. Asked for (rep 0), the
// count of the command file (or -m) is the runs' count; once the engine
// line is built, rep holds it and numinc is 1. Either way these say it.

// Matches one engine run plays.
inline Int matches_per_run(const TournamentState& s) { return s.rep == 0 ? 1 : s.numinc; }
// Engine runs that play one combination.
inline Int runs_per_combination(const TournamentState& s) { return s.rep == 0 ? s.numinc : s.rep; }
// Matches one combination plays, over all its runs.
inline long long matches_per_combination(const TournamentState& s) {
  return static_cast<long long>(matches_per_run(s)) * runs_per_combination(s);
}

// Seconds an engine run may last; 0: no limit.
inline Int run_limit(const TournamentState& s) { return s.run_secs < 0 ? 0 : s.run_secs; }
// Seconds between checkpoints; 0 when they are off.
inline Int checkpoint_interval(const TournamentState& s) { return s.checkpoint_secs < 0 ? 1 : s.checkpoint_secs; }
// Whether the tournament plays in rounds until its ranking is settled.
inline bool in_rounds(const TournamentState& s) { return s.settle > 0; }
// Bytes per match-table entry: the robots of one combination.
inline int entry_width(const TournamentState& s) { return s.f2f ? 2 : 4; }
