// Known strengths: match outcomes drawn in proportion to strengths written
// in the robots' sources, so that each robot's expected score in a
// combination follows exactly (the statistics' tests compare with it).
//
// A robot's source may hold, anywhere (in a comment, say):
//   strength 4              its strength (default 1)
//   strength against b.r 3  its strength is 3 times as high when b.r plays
// In a match, unless it is a tie, the winner is drawn with chances in
// proportion to each robot's strength times the factors for the others
// that play.
#pragma once

#include "battle.h"

#include <vector>

namespace engine {

// The percentage of matches that are ties among some of the robots (the
// tied robots drawn as a number of 2..n and then which of them).
inline constexpr int tie_percent = 15;

// Each robot's weight in a match of exactly these robots.
std::vector<double> match_weights(const std::vector<Robot>& robots);

// What robot i expects to score in one match of these robots, counting a
// win 1 and a tie tie_points (the tournament's points for a tie over those
// for a win).
double expected_score(const std::vector<Robot>& robots, std::size_t i, double tie_points);

}  // namespace engine
