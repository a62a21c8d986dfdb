// Tournaments played again and again with the stand-in engine's known
// strengths, each read back through the results archive as the page reads
// it, to see how often the page's intervals hold each robot's expected
// efficiency and how often its separations name the true order.
#pragma once
#include <string>

namespace chance_sim {

struct Setup {
  bool duels = false;            // Face2Face; else four robots a combination
  bool opponents_matter = true;  // strengths against particular opponents
  bool x = false;                // X mode: one run per match
  long matches = 3;              // per combination
  int tournaments = 200;
  unsigned long long seed = 1;
};

struct Figures {
  long long intervals = 0, covered = 0;
  double half_width = 0;              // mean, in points of efficiency
  // Adjacent pairs in the order found: how many, how often the 95 %
  // interval of their difference holds the expected difference, how many
  // were called apart at 95 % and how many of those in the true order.
  long long pairs = 0, pairs_covered = 0, separated = 0, separated_right = 0;
  double coverage() const { return intervals ? 100.0 * covered / intervals : 0; }
  double pair_coverage() const { return pairs ? 100.0 * pairs_covered / pairs : 0; }
  double right() const { return separated ? 100.0 * separated_right / separated : 100; }
};

Figures simulate(const Setup& setup);
std::string describe(const Setup& setup);

}  // namespace chance_sim
