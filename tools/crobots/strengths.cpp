/*
 * Reads the strengths written in robot sources and turns them into weights for one line-up.
 * expected_score builds on match_weights, so its result depends on all the robots passed, not just
 * on robot i.
 */
#include "strengths.h"

#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>

namespace engine {

namespace {

struct Written {
  double strength = 1;
  std::vector<std::pair<std::string, double>> against;
};

// A number written in the source; a malformed one counts as 1.
double number(const std::string& word) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // 4x, 0 and -2 all give 1, so no zero or negative number gets through.
  return end && *end == '\0' && value > 0 ? value : 1;
}

Written written_in(const std::string& source) {
  Written written;
  std::istringstream words(source);
  std::string word;
  while (words >> word) {
    // The keyword must stand alone between white space. A later plain strength replaces an earlier
    // one, while "against" entries add up.
    if (word != "strength" || !(words >> word)) continue;
    if (word != "against") {
      written.strength = number(word);
      continue;
    }
    std::string name, factor;
    if (words >> name >> factor) written.against.emplace_back(name, number(factor));
  }
  return written;
}

}  // namespace

std::vector<double> match_weights(const std::vector<Robot>& robots) {
  std::vector<double> weights;
  for (std::size_t i = 0; i < robots.size(); ++i) {
    const Written written = written_in(robots[i].source);
    double weight = written.strength;
    for (std::size_t j = 0; j < robots.size(); ++j) {
      if (j == i) continue;
      // Strength 4 with a factor of 3 against b.r weighs 12 when b.r plays, and 36 when two robots
      // bear that name.
      for (const auto& [name, factor] : written.against)
        if (name == robots[j].name) weight *= factor;
    }
    weights.push_back(weight);
  }
  return weights;
}

double expected_score(const std::vector<Robot>& robots, std::size_t i, double tie_points) {
  const std::vector<double> weights = match_weights(robots);
  const double n = static_cast<double>(robots.size());
  const double tie = tie_percent / 100.0;
  // Tied robots: 2..n of them, each number alike, so (n + 2) / 2 on average.
  const double in_tie = (n + 2) / (2 * n);
  const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
  // For weights 12 and 4 and tie_points 0.5, in_tie is 1 and the first robot expects 0.85 * 0.75 +
  // 0.15 * 0.5 = 0.7125.
  return (1 - tie) * weights[i] / total + tie * in_tie * tie_points;
}

}  // namespace engine
