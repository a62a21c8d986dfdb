// Known strengths: the engine's outcomes follow the strengths written in
// the robots, as expected_score computes them, and repeat with the seed and
// the run's number.
#include "engine_report.h"
#include "run.h"
#include "scratch.h"
#include "strengths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tools_test;

namespace {

// a.r 1, b.r 3, c.r 2 but 4 times that with a.r there, d.r 1 (unwritten).
const std::vector<engine::Robot> robots = {
    {"a.r", "/* strength 1 */ main() { drive(0, 50); }\n"},
    {"b.r", "/* strength 3 */ main() { scan(1, 2); }\n"},
    {"c.r", "/* strength 2\n   strength against a.r 4 */ main() { cannon(0, 1); }\n"},
    {"d.r", "main() { drive(9, 9); }\n"},
};

class Strengths : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& robot : robots) write_file(dir / robot.name, robot.source);
  }
  Outcome engine(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {}) {
    args.insert(args.begin(), "crobots");
    env.emplace_back("ENGINE_OUTCOMES", "strengths");
    return run({args, dir.path(), env});
  }
  Scratch dir;
};

TEST(ExpectedScore, FollowsTheWrittenStrengths) {
  // Weights 1, 3, 8, 1 of 13; a tie 15 % of the time, of 2, 3 or 4 robots alike.
  const double tie_share = 0.15 * (2 + 3 + 4) / 3.0 / 4;
  const double weights[] = {1, 3, 8, 1};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(engine::expected_score(robots, i, 1.0 / 3), 0.85 * weights[i] / 13 + tie_share / 3, 1e-12) << i;
  // Without a.r, c.r counts its own strength only.
  const std::vector<engine::Robot> duel = {robots[1], robots[2]};
  EXPECT_NEAR(engine::expected_score(duel, 1, 0.5), 0.85 * 2 / 5 + 0.15 * 0.5, 1e-12);
}

TEST_F(Strengths, EngineWinsAndTiesAreTheExpectedShares) {
  const long matches = 20000;
  for (const auto& lineup : {std::vector<std::size_t>{0, 1, 2, 3}, std::vector<std::size_t>{2, 1}}) {
    std::vector<std::string> args = {"-m" + std::to_string(matches)};
    std::vector<engine::Robot> playing;
    for (std::size_t i : lineup) args.push_back(robots[i].name), playing.push_back(robots[i]);
    SCOPED_TRACE(args[1] + " and " + std::to_string(lineup.size() - 1) + " more");
    Outcome out = engine(args, {{"ENGINE_SEED", "5"}});
    ASSERT_EQ(out.exit_code, 0) << out.err;
    const auto block = result_block(out.out);
    ASSERT_EQ(block.size(), lineup.size());
    for (std::size_t p = 0; p < lineup.size(); ++p) {
      // A win scores 1 and a tie 0: the win share alone; then the ties.
      const double wins = engine::expected_score(playing, p, 0) * matches;
      const double ties = (engine::expected_score(playing, p, 1) * matches) - wins;
      EXPECT_NEAR(block[p].wins, wins, 5 * std::sqrt(wins)) << block[p].name;
      EXPECT_NEAR(block[p].ties, ties, 5 * std::sqrt(ties)) << block[p].name;
    }
  }
}

TEST_F(Strengths, RunsRepeatWithTheSeedAndTheRunsNumber) {
  const std::vector<std::string> args = {"-m30", "a.r", "b.r", "c.r", "d.r"};
  const std::string counter = (dir / "runs").string();
  const auto nth = [&](int runs, const std::string& seed) {
    std::remove(counter.c_str());
    std::string out;
    for (int r = 0; r < runs; ++r) out = engine(args, {{"ENGINE_SEED", seed}, {"ENGINE_COUNTER", counter}}).out;
    return out;
  };
  const std::string first = nth(1, "5");
  EXPECT_EQ(nth(1, "5"), first);
  EXPECT_EQ(engine(args, {{"ENGINE_SEED", "5"}}).out, first) << "without a counter every run is run 1";
  EXPECT_NE(nth(2, "5"), first) << "the second run plays matches of its own";
  EXPECT_EQ(nth(2, "5"), nth(2, "5"));
  EXPECT_NE(nth(1, "6"), first);

  Outcome bad = run({{"crobots", "a.r", "b.r"}, dir.path(), {{"ENGINE_OUTCOMES", "strong"}}});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("ENGINE_OUTCOMES"), std::string::npos) << bad.err;
}

}  // namespace
