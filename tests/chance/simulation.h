// Tournaments played again and again with the stand-in engine's known
// strengths, each read back through the results archive as the page reads
// it, to see how often the page's intervals hold each robot's expected
// efficiency and how often its separations name the true order.
#pragma once
#include <string>
#include <vector>

#include "strengths.h"

namespace chance_sim {

struct Setup {
  bool duels = false;            // Face2Face; else four robots a combination
  bool opponents_matter = true;  // strengths against particular opponents
  bool x = false;                // X mode: one run per match
  long matches = 3;              // per combination
  int tournaments = 200;
  unsigned long long seed = 1;
  // Robot i's strength: 1 + i / 2, or 1.6^i where the robots are to stand
  // further apart (for the rounds, which stop only when all are apart).
  bool spread = false;
  // Robot 4 as strong as robot 3: a pair no number of matches tells apart
  // (with opponents alike, their expected efficiencies are equal).
  bool even_pair = false;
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

// Tournaments in rounds of setup.matches matches a combination (plain
// mode), each stopped at the first round after which every adjacent pair is
// apart at `confidence` (ranking_settled), up to max_rounds (a limit the
// rule knows, or not when limit_known is false); and the same tournaments
// played for a fixed number of rounds.
struct Stopping {
  int tournaments = 0, settled = 0;             // settled: stopped before the limit
  long long declared = 0, declared_right = 0;   // adjacent orders of the settled ones
  double runs = 0;                              // engine runs of a settled one, on average
  // The fewest fixed rounds whose adjacent orders are right as often as the
  // settled ones' (0: not within max_rounds), how often, and their runs.
  int fixed_rounds = 0;
  double fixed_right = 0;
  long long fixed_runs = 0;
  double right() const { return declared ? 100.0 * declared_right / declared : 100; }
};
Stopping simulate_stopping(const Setup& setup, double confidence, int max_rounds, bool limit_known);
// The setup's 8 robots, r0.r to r7.r, and their sources.
std::vector<engine::Robot> field(const Setup& setup);
// Each robot's expected efficiency in the setup's field, best first.
std::vector<double> expected_efficiencies(const Setup& setup);
std::string describe(const Setup& setup);

}  // namespace chance_sim
