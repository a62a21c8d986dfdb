// Deterministic match outcomes. They depend on the set of robots (names and
// source texts), the match number and a seed, never on command-line order,
// so a tournament's standings can be reproduced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Robot {
  std::string name;
  std::string source;
};

struct Tally {
  long wins = 0;
  long ties = 0;
};

struct Battle {
  // Per match, indices of the robots that came out on top, sorted by name:
  // one index is a win, more are a tie.
  std::vector<std::vector<std::size_t>> matches;
  std::vector<Tally> tallies;  // parallel to the robots
};

Battle fight(const std::vector<Robot>& robots, long matches, std::uint64_t seed);

}  // namespace engine
