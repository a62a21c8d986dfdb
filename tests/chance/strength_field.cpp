// Writes the simulation's 8 robots (tests/chance/simulation.h) as robot
// files for the stand-in engine's known strengths, so that the built qzl
// plays the very field the statistics' tests play:
//   strength_field DIR [spread] [alike] [even]
// spread: strengths 1.6^i instead of 1 + i / 2; alike: no strengths
// against particular opponents; even: r4.r as strong as r3.r.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "simulation.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: strength_field DIR [spread] [alike] [even]\n");
    return 2;
  }
  chance_sim::Setup setup;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "spread") == 0) {
      setup.spread = true;
    } else if (std::strcmp(argv[i], "alike") == 0) {
      setup.opponents_matter = false;
    } else if (std::strcmp(argv[i], "even") == 0) {
      setup.even_pair = true;
    } else {
      std::fprintf(stderr, "strength_field: unknown word %s\n", argv[i]);
      return 2;
    }
  }
  for (const engine::Robot& robot : chance_sim::field(setup)) {
    const std::string path = std::string(argv[1]) + "/" + robot.name;
    std::ofstream out(path, std::ios::binary);
    out << robot.source;
    if (!out.flush()) {
      std::fprintf(stderr, "strength_field: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
