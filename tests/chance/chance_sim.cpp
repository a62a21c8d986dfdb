// Prints the figures of the simulation (tests/chance/simulation.h) for the
// cases the README reports: four robots and Face2Face, opponents that
// matter and that do not, plain and X mode, at 3 and at 30 matches a
// combination. Columns: the share of 95 % intervals that hold the robot's
// expected efficiency and their mean half-width; for adjacent robots, the
// share of the 95 % intervals of their difference that hold the expected
// difference, the pairs called apart at 95 % and the share of those in the
// true order.
//   chance_sim [TOURNAMENTS] [SEED]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "simulation.h"

int main(int argc, char** argv) {
  using namespace chance_sim;
  const int tournaments = argc > 1 ? std::atoi(argv[1]) : 200;
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  std::printf("%-84s %8s %6s %6s %6s %6s\n", "case", "covered", "half", "pairs", "apart", "right");
  for (bool duels : {false, true})
    for (bool matter : {true, false})
      for (bool x : {false, true}) {
        double half[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
          const Setup setup{duels, matter, x, k ? 30L : 3L, tournaments, seed};
          const Figures f = simulate(setup);
          half[k] = f.half_width;
          std::printf("%-84s %7.1f%% %6.2f %5.1f%% %6lld %5.1f%%\n", describe(setup).c_str(), f.coverage(), f.half_width,
                      f.pair_coverage(), f.separated, f.right());
        }
        std::printf("%-84s %8.2f (sqrt 10 = 3.16)\n", "  narrower at 10x the matches", half[0] / half[1]);
      }
  // The stopping rule: rounds of 5 matches a combination, up to 40, the
  // robots' strengths further apart.
  std::printf("\n%-56s %8s %8s %8s %9s %12s %10s\n", "rounds of 5 matches, 95 %, at most 40 rounds", "settled", "right",
              "runs", "fixed", "fixed right", "fixed runs");
  for (bool duels : {false, true})
    for (bool matter : {true, false})
      for (bool known : {true, false}) {
      const Setup setup{duels, matter, false, 5L, tournaments, seed, true};
      const Stopping s = simulate_stopping(setup, 0.95, 40, known);
      std::printf("%-56s %4d/%-3d %7.1f%% %8.0f %9d %11.1f%% %10lld\n",
                  (std::string(duels ? "Face2Face" : "four robots") + ", opponents " + (matter ? "matter" : "alike") +
                   (known ? ", limit known" : ", no limit known")).c_str(),
                  s.settled, s.tournaments, s.right(), s.runs, s.fixed_rounds, s.fixed_right, s.fixed_runs);
      if (known) continue;
      std::printf("  expected efficiencies:");
      for (double e : expected_efficiencies(setup)) std::printf(" %.2f", e);
      std::printf("\n");
    }
  return 0;
}
