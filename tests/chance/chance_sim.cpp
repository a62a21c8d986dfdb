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
  return 0;
}
