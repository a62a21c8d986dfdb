// The pace of runs that could play one match. The engine seeds each run
// from the clock's second (engine::may_share_seed, engine/engine.h), so
// two runs that start in the same second with the same sources in the
// same order play the same match. Robots whose files hold one source are
// one robot to the engine, whatever their names: two orders of an entry,
// or runs of two entries, may then be one match. A run may therefore start
// only when every earlier run of its sources in its order has ended in an
// earlier second than now: it read its seed at or before its end, and the
// new run reads its own now or later.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "qzl/state.h"

using RunOrder = std::array<signed char, 4>;

// For each robot (srob: their engine names), the first robot whose file in
// the tournament directory holds the same source; itself when none does.
std::vector<signed char> source_classes(std::span<const std::string> srob);
// Whether the runs of an entry play again: more than one run per entry, or
// rounds (each plays the entries of the last again).
bool runs_repeat(const TournamentState& settings);
// Whether runs are paced: runs that repeat, or robots alike.
bool paced(const std::vector<signed char>& alike, bool repeats);

class EntryPace {
 public:
  // alike as source_classes gives it; empty: every robot its own. begun:
  // the second this run of the program began in, up to which an earlier
  // one (the tournament saved, or killed, and resumed at once) may have
  // started runs of the same robots: no paced run starts in it. repeats:
  // as runs_repeat says of the tournament.
  explicit EntryPace(std::vector<signed char> alike = {}, std::int64_t begun = INT64_MIN, bool repeats = false)
      : alike_(std::move(alike)), begun_(begun), repeats_(repeats) {}
  bool needed() const { return paced(alike_, repeats_); }
  bool may_start(std::int32_t entry, const RunOrder& order, std::int64_t now) const;
  void started(std::int32_t entry, const RunOrder& order);
  void ended(std::int32_t entry, const RunOrder& order, std::int64_t now);
  // Forgets the runs that can hold no run back any more.
  void forget_past();

 private:
  struct Seen {
    int running = 0;
    std::int64_t last_end = 0;
  };
  // The sources in their order on the command line: the entry is not in
  // it, since runs of two entries may be one match.
  std::uint32_t key(const RunOrder& order) const;
  std::vector<signed char> alike_;
  std::int64_t begun_;
  bool repeats_;
  std::int64_t latest_ = 0;  // the latest second a run was seen to end in
  std::map<std::uint32_t, Seen> seen_;
};

// The pace of this run of the program, from its tournament directory and
// its settings, begun in the clock's second now.
EntryPace start_pace(const TournamentState& settings, std::int64_t now);

// Tells once on standard error, when an entry of the k has more runs than
// robot orders, what the pace costs and that plain mode needs none.
void announce_pace(const TournamentState& settings, Count k);
