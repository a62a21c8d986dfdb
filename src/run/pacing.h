// X mode's pace. The engine seeds its random generator once per run from
// the clock in whole seconds, so two runs of one entry that start in the
// same second with the robots in the same order play the same match. A
// run may therefore start only when every earlier run of its entry with
// its order has ended in an earlier second than now: it read its seed at
// or before its end, and the new run reads its own now or later.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "qzl/state.h"

using RunOrder = std::array<signed char, 4>;

class EntryPace {
 public:
  bool may_start(std::int32_t entry, const RunOrder& order, std::int64_t now) const;
  void started(std::int32_t entry, const RunOrder& order);
  void ended(std::int32_t entry, const RunOrder& order, std::int64_t now);
  // The entries before entry are played: their runs are forgotten.
  void forget_before(std::int32_t entry);

 private:
  struct Seen {
    int running = 0;
    std::int64_t last_end = 0;
  };
  using Key = std::pair<std::int32_t, std::uint32_t>;
  static Key key(std::int32_t entry, const RunOrder& order);
  std::map<Key, Seen> seen_;
};

// Whether runs of an entry are paced: more than one run per entry.
bool paced();
// Tells once on standard error, when an entry has more runs than robot
// orders, what the pace costs and that plain mode needs none.
void announce_pace(Count k);
