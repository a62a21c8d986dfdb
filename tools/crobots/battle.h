// Deterministic match outcomes. They depend on the set of robots (names and
// source texts), the match number and a seed and, only when `in_order`, on
// the order the robots are given in; so a tournament's standings can be
// reproduced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Robot {
  std::string name;
  std::string source;
};

struct Match {
  // Indices of the robots still running at the end, ascending: one is a
  // win, more are a tie (they outlasted the cycle limit).
  std::vector<std::size_t> survivors;
  std::vector<long> damage;  // parallel to survivors, percent
  long cycles = 0;           // a multiple of the engine's 15-cycle motion step
};

using Battle = std::vector<Match>;

Battle fight(const std::vector<Robot>& robots, long matches, long cycle_limit, std::uint64_t seed,
             bool in_order = false);

}  // namespace engine
