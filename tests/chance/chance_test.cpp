// The page's 95 % intervals against 200 tournaments of known strengths a
// case (8 robots): they hold each robot's expected efficiency 93 to 97
// times in 100, and ten times the matches make them sqrt(10) narrower,
// within 15 %. Seeded, so every run plays the same tournaments.
#include <gtest/gtest.h>

#include <cmath>

#include "simulation.h"

namespace {


class Coverage : public ::testing::TestWithParam<std::tuple<bool, bool, bool>> {};

TEST_P(Coverage, IntervalsHoldTheExpectedEfficiencyAndNarrowAsTheMatchesGrow) {
  const auto [duels, opponents_matter, x] = GetParam();
  const chance_sim::Setup few{duels, opponents_matter, x, 3, 200, 1}, many{duels, opponents_matter, x, 30, 200, 1};
  const chance_sim::Figures a = chance_sim::simulate(few), b = chance_sim::simulate(many);
  for (const auto& [setup, f] : {std::make_pair(few, a), std::make_pair(many, b)}) {
    SCOPED_TRACE(chance_sim::describe(setup));
    EXPECT_GE(f.coverage(), 93.0);
    EXPECT_LE(f.coverage(), 97.0);
    // The difference of two robots that meet: their dependence counted.
    EXPECT_GE(f.pair_coverage(), 93.0);
  }
  EXPECT_NEAR(a.half_width / b.half_width, std::sqrt(10.0), 0.15 * std::sqrt(10.0));
}

INSTANTIATE_TEST_SUITE_P(Cases, Coverage,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool()),
                         [](const auto& param_info) {
                           return std::string(std::get<0>(param_info.param) ? "Duels" : "Four") +
                                  (std::get<1>(param_info.param) ? "OpponentsMatter" : "OpponentsAlike") +
                                  (std::get<2>(param_info.param) ? "X" : "");
                         });

}  // namespace

// Rounds stopped when every adjacent pair is apart at 95 %, looking after
// every round: of the orders declared settled, at least 95 % are true.
TEST(Stopping, OrdersDeclaredSettledAreTrue) {
  for (bool duels : {false, true}) {
    const chance_sim::Setup setup{duels, !duels, false, 5, 200, 1, true};
    SCOPED_TRACE(chance_sim::describe(setup));
    const chance_sim::Stopping s = chance_sim::simulate_stopping(setup, 0.95, 40, true);
    EXPECT_GE(s.settled, 100) << "most tournaments settle within 40 rounds";
    EXPECT_GE(s.right(), 95.0);
  }
}
