// Deterministic match outcomes. They depend on the set of robots (names and
// source texts), the match number and a seed and, only when the draw says
// so, on the order the robots are given in; so a tournament's standings can
// be reproduced.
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

struct Draw {
  std::uint64_t seed = 0;
  bool in_order = false;  // the order of the robots counts
  // Known strengths (strengths.h), parallel to the robots: the winner is
  // drawn in proportion to them. Empty: each robot's strength follows from
  // its source's hash.
  std::vector<double> weights;
};

Battle fight(const std::vector<Robot>& robots, long matches, long cycle_limit, const Draw& draw);

}  // namespace engine
