// The engine's report: format, agreement with the match lines, order
// independence, seed, and failed compiles.
#include "engine_report.h"
#include "run.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <map>

using namespace tools_test;

namespace {

const std::map<std::string, std::string> robot_sources = {
    {"alpha.r", "main() { while (1) drive(0, 50); }\n"},
    // Braces in comments and literals must not upset the brace check.
    {"beta.r", "/* } */ main() { char *s = \"{\"; scan(1, 2); } // {\n"},
    {"gamma.r", "main()\n{\n  int d;\n  d = scan(90, 10);\n  if (d) cannon(90, d);\n}\n"},
    {"delta.r", "main() { int x; x = 1 + '}'; }\n"},
};

class EngineReport : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& [name, text] : robot_sources) write_file(dir / name, text);
  }
  Outcome engine(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {}) {
    args.insert(args.begin(), "crobots");
    return run({args, dir.path(), env});
  }
  Scratch dir;
};

using Tallies = std::map<std::string, std::pair<long, long>>;

Tallies tallies(const std::vector<ResultLine>& block) {
  Tallies result;
  for (auto& line : block) result[line.name] = {line.wins, line.ties};
  return result;
}

TEST_F(EngineReport, BlockFollowsCommandLineAndAgreesWithMatchLines) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> robots;
    std::size_t matches;
  };
  const Case cases[] = {
      {{"-l200000", "-m05"}, {"alpha.r", "beta.r"}, 5},
      {{"-l200000", "-m0010", "-g"}, {"delta.r", "alpha.r", "gamma.r", "beta.r"}, 10},
      {{"-m1"}, {"gamma.r"}, 1},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    args.insert(args.end(), c.robots.begin(), c.robots.end());
    Outcome out = engine(args);
    ASSERT_EQ(out.exit_code, 0);

    // Recount the per-match lines ("N wins" / "tie A B ...").
    auto matches = match_lines(out.out);
    ASSERT_EQ(matches.size(), c.matches) << out.out;
    Tallies expected;
    for (auto& name : c.robots) expected[name] = {0, 0};
    for (std::size_t m = 0; m < matches.size(); ++m) {
      auto words = split_words(matches[m]);
      ASSERT_GE(words.size(), 3u);
      EXPECT_EQ(words[1], std::to_string(m + 1) + ":");
      if (words[2] == "tie") {
        EXPECT_GE(words.size(), 5u) << matches[m];
        for (std::size_t w = 3; w < words.size(); ++w) ++expected.at(words[w]).second;
      } else {
        ASSERT_EQ(words.size(), 4u);
        EXPECT_EQ(words[3], "wins");
        ++expected.at(words[2]).first;
      }
    }

    auto block = result_block(out.out);
    ASSERT_EQ(block.size(), c.robots.size()) << out.out;
    for (std::size_t i = 0; i < block.size(); ++i) {
      EXPECT_EQ(block[i].counter, std::to_string(i + 1) + ":");
      EXPECT_EQ(block[i].name, c.robots[i]);
    }
    EXPECT_EQ(tallies(block), expected) << out.out;
  }
}

TEST_F(EngineReport, OutcomeDependsOnTheSetNotTheOrder) {
  const std::vector<std::vector<std::string>> orders = {
      {"alpha.r", "beta.r", "gamma.r", "delta.r"},
      {"delta.r", "beta.r", "alpha.r", "gamma.r"},
      {"gamma.r", "alpha.r", "delta.r", "beta.r"},
  };
  std::vector<Tallies> seen;
  for (auto order : orders) {
    order.insert(order.begin(), "-m60");
    seen.push_back(tallies(result_block(engine(order).out)));
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], seen[2]);

  long wins = 0, ties = 0;
  for (auto& [name, counts] : seen[0]) wins += counts.first, ties += counts.second;
  EXPECT_GT(wins, 0);
  EXPECT_GT(ties, 0) << "60 matches should include some ties";
}

TEST_F(EngineReport, SeedFromEnvironmentReplaysOrChangesTheMatches) {
  const std::vector<std::string> args = {"-m40", "alpha.r", "beta.r", "gamma.r"};
  auto plain = match_lines(engine(args).out);
  EXPECT_EQ(match_lines(engine(args, {{"ENGINE_SEED", "0"}}).out), plain);
  EXPECT_EQ(match_lines(engine(args, {{"ENGINE_SEED", "7"}}).out),
            match_lines(engine(args, {{"ENGINE_SEED", "7"}}).out));
  EXPECT_NE(match_lines(engine(args, {{"ENGINE_SEED", "7"}}).out), plain);
}

TEST_F(EngineReport, FailedCompileLeavesOnlyAShortMessage) {
  struct Case {
    const char* name;
    const char* source;  // nullptr: no file at all
  };
  const Case cases[] = {
      {"missing.r", nullptr},     {"empty.r", ""},           {"blank.r", " \n\t\n"},
      {"open.r", "main() {\n\n"}, {"close.r", "main() }\n{"}, {"nested.r", "main() { if (1) { }\n"},
  };
  for (const auto& c : cases) {
    if (c.source) write_file(dir / c.name, c.source);
    Outcome out = engine({"-m05", "alpha.r", c.name});
    EXPECT_EQ(out.exit_code, 0) << c.name;
    EXPECT_NE(out.out.find(c.name), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("wins="), std::string::npos) << out.out;
    EXPECT_TRUE(match_lines(out.out).empty()) << out.out;
    EXPECT_LT(split_words(out.out).size(), 16u) << out.out;
  }
}

}  // namespace
