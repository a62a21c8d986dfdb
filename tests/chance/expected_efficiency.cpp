// Each robot's exact expected efficiency over a full schedule of the
// stand-in engine with known strengths (ENGINE_OUTCOMES=strengths):
//   expected_efficiency WIDTH TIE_POINTS FILE...
// WIDTH robots a combination (4, or 2 for Face2Face), every combination of
// the files; TIE_POINTS the points of a tie over those of a win. Prints a
// line per robot: its engine name and its efficiency in per cent.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "strengths.h"

namespace {
engine::Robot robot_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return {path.substr(path.rfind('/') + 1), text.str()};
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: expected_efficiency WIDTH TIE_POINTS FILE...\n");
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const double tie = std::atof(argv[2]);
  std::vector<engine::Robot> robots;
  for (int i = 3; i < argc; ++i) robots.push_back(robot_file(argv[i]));
  const int n = static_cast<int>(robots.size());
  if (n < width || n > 24 || (width != 2 && width != 4)) return 2;
  std::vector<double> sum(robots.size(), 0);
  std::vector<int> count(robots.size(), 0);
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    if (__builtin_popcount(mask) != width) continue;
    std::vector<int> members;
    std::vector<engine::Robot> lineup;
    for (int r = 0; r < n; ++r)
      if (mask >> r & 1u) members.push_back(r), lineup.push_back(robots[r]);
    for (std::size_t p = 0; p < lineup.size(); ++p) {
      sum[members[p]] += engine::expected_score(lineup, p, tie);
      ++count[members[p]];
    }
  }
  for (int r = 0; r < n; ++r) std::printf("%s %.6f\n", robots[r].name.c_str(), 100 * sum[r] / count[r]);
  return 0;
}
