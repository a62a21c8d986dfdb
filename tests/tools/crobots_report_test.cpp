// The engine's report: the real engine's layout, scores that agree with the
// survivors, order independence, seed, and failed compiles.
#include "engine_report.h"
#include "run.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace tools_test;

namespace {

// SetUp writes these into each test's directory. The tests name the files in their line-ups, so a
// renamed key has to be changed there too.
const std::map<std::string, std::string> robot_sources = {
    {"alpha.r", "main() { while (1) drive(0, 50); }\n"},
    // Braces in comments and literals must not upset the brace check.
    {"beta.r", "/* } */ main() { char *s = \"{\"; scan(1, 2); } // {\n"},
    {"gamma.r", "main()\n{\n  int d;\n  d = scan(90, 10);\n  if (d) cannon(90, d);\n}\n"},
    {"delta.r", "main() { int x; x = 1 + '}'; }\n"},
    {"abcdefghijk.r", "main() { drive(1, 1); }\n"},   // 13 characters: padded
    {"abcdefghijkl.r", "main() { drive(2, 2); }\n"},  // 14: glued to the position
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// GoogleTest builds a new fixture object for each test, so each one gets its own Scratch and its
// own copies of the robots.
class EngineReport : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& [name, text] : robot_sources) write_file(dir / name, text);
  }
  // The arguments come by value, so putting the program name in front leaves the caller's vector
  // as it was; the seed test passes the same vector several times.
  Outcome engine(std::vector<std::string> args, Environment env = {}) {
    args.insert(args.begin(), "crobots");
    return run({args, dir.path(), env});
  }
  Scratch dir;
};

using Tallies = std::map<std::string, std::pair<long, long>>;

// Keying by name drops the positions, so blocks printed in different orders compare equal when
// each robot did equally well. Names must differ within a block: a repeated one would keep only
// its last entry.
Tallies tallies(const std::vector<Group>& block) {
  Tallies result;
  for (auto& group : block) result[group.name] = {group.wins, group.ties};
  return result;
}

TEST_F(EngineReport, ScoreIsLaidOutAsTheRealEngineLaysItOut) {
  // This is the text as skeleton leaves it: the figures are #, the survivor list is one
  // placeholder, and the match number stays, right-aligned in six columns.
  const std::string match_head = "\nMatch      1:  cycles = #:\n  Survivors:\n<survivors>\n  Cumulative score:\n";
  const struct {
    std::vector<std::string> robots;
    std::string score;
  } cases[] = {
      // One robot fights a clone of itself; only its own position is shown.
      {{"gamma.r"}, "   (1)       gamma.r: wins=# ties=#  \t\n"},
      // After the second position a line break, so two end in a blank line.
      {{"alpha.r", "beta.r"}, "   (1)       alpha.r: wins=# ties=#  \t   (2)        beta.r: wins=# ties=#  \n\n"},
      {{"abcdefghijkl.r", "abcdefghijk.r", "alpha.r"},
       "   (1)abcdefghijkl.r: wins=# ties=#  \t   (2) abcdefghijk.r: wins=# ties=#  \n"
       "   (3)       alpha.r: wins=# ties=#  \t\n"},
      {{"delta.r", "alpha.r", "gamma.r", "beta.r"},
       "   (1)       delta.r: wins=# ties=#  \t   (2)       alpha.r: wins=# ties=#  \n"
       "   (3)       gamma.r: wins=# ties=#  \t   (4)        beta.r: wins=# ties=#  \t\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.robots[0]);
    auto args = c.robots;
    args.insert(args.begin(), "-m1");
    Outcome out = engine(args);
    EXPECT_EQ(out.exit_code, 0);
    // Comparing the whole output, rather than searching in it, also rules out text before the
    // match or after the score.
    EXPECT_EQ(skeleton(out.out), match_head + c.score);
  }
}

TEST_F(EngineReport, ScoresAddUpTheSurvivorsOfEachMatch) {
  // matches and limit repeat by hand what args say, so change them together. The leading zeros
  // matter: -m0010 must mean ten matches, where an octal reading would give eight.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> robots;
    long matches, limit;
  } cases[] = {
      {{"-l200000", "-m05"}, {"alpha.r", "beta.r"}, 5, 200000},
      {{"-l200000", "-m0010", "-g"}, {"delta.r", "alpha.r", "gamma.r", "beta.r"}, 10, 200000},
      {{"-m30", "-l1000"}, {"gamma.r", "./beta.r", "alpha.r"}, 30, 1000},  // -l after -m, a path
      {{"-m8"}, {"gamma.r"}, 8, 500000},  // the default limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.robots[0] + " and " + std::to_string(c.robots.size() - 1) + " more");
    auto args = c.args;
    args.insert(args.end(), c.robots.begin(), c.robots.end());
    Outcome out = engine(args);
    ASSERT_EQ(out.exit_code, 0);
    Report report = parse_report(out.out);
    EXPECT_EQ(report.head, "");
    EXPECT_EQ(report.tail, "");
    ASSERT_EQ(report.matches.size(), static_cast<std::size_t>(c.matches)) << out.out;

    // The engine names a robot without its directories; a lone robot is cloned.
    std::vector<std::string> names;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept;
    // "./beta.r" has its slash at 1 and becomes "beta.r".
    for (auto& robot : c.robots) names.push_back(robot.substr(robot.rfind('/') + 1));
    if (names.size() == 1) names.push_back(names[0]);
    // Rounds the limit up to a multiple of 15, as cycles must be one: 1000 becomes 1014 / 15 * 15
    // = 1005, and 200000 becomes 200010.
    const long limit_step = (c.limit + 14) / 15 * 15;
    // The pairs start at zero and carry over from match to match, because each printed score is
    // cumulative.
    std::vector<std::pair<long, long>> running(names.size());
    for (std::size_t m = 0; m < report.matches.size(); ++m) {
      const MatchReport& match = report.matches[m];
      EXPECT_EQ(match.number, static_cast<long>(m + 1));
      ASSERT_FALSE(match.survivors.empty()) << out.out;
      EXPECT_EQ(match.cycles % 15, 0);
      if (match.survivors.size() > 1) EXPECT_EQ(match.cycles, limit_step) << "a tie lasts to the limit";
      else EXPECT_LT(match.cycles, c.limit);
      // Starting from 0 demands positions of at least 1, and the strict comparison means no robot
      // may be listed twice.
      int previous = 0;
      for (const Group& survivor : match.survivors) {
        EXPECT_GT(survivor.position, previous);
        previous = survivor.position;
        ASSERT_LE(survivor.position, static_cast<int>(names.size()));
        EXPECT_EQ(survivor.name, names[survivor.position - 1]);
        EXPECT_LT(survivor.damage, 100);
        // These are references into running, so the increment below is kept. A sole survivor gets
        // a win; when several survive, each gets a tie.
        auto& [wins, ties] = running[survivor.position - 1];
        ++(match.survivors.size() == 1 ? wins : ties);
      }
      ASSERT_TRUE(match.scores) << out.out;
      // The size is that of the robots given, not of names: a lone gamma.r has two entries in
      // names but one in the score. What its clone earns gathers in running[1] and is not
      // compared.
      ASSERT_EQ(match.scores->size(), c.robots.size()) << out.out;
      for (std::size_t i = 0; i < c.robots.size(); ++i) {
        const Group& score = (*match.scores)[i];
        EXPECT_EQ(score.position, static_cast<int>(i + 1));
        EXPECT_EQ(score.name, names[i]);
        EXPECT_EQ(std::make_pair(score.wins, score.ties), running[i]) << "after match " << m + 1;
      }
    }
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

  // Empty tallies would be equal too, so totals above zero show that scores were really parsed.
  // Ties are summed per robot: one match with two survivors adds 2.
  long wins = 0, ties = 0;
  for (auto& [name, counts] : seen[0]) wins += counts.first, ties += counts.second;
  EXPECT_GT(wins, 0);
  EXPECT_GT(ties, 0) << "60 matches should include some ties";
}

TEST_F(EngineReport, SeedFromEnvironmentReplaysOrChangesTheMatches) {
  const std::vector<std::string> args = {"-m40", "alpha.r", "beta.r", "gamma.r"};
  auto plain = engine(args).out;
  // Seed 0 must give the same text as no seed at all, cycles and damage included.
  EXPECT_EQ(engine(args, {{"ENGINE_SEED", "0"}}).out, plain);
  EXPECT_EQ(engine(args, {{"ENGINE_SEED", "7"}}).out, engine(args, {{"ENGINE_SEED", "7"}}).out);
  // Tallies are compared here instead of text, so a difference in cycles or damage alone does not
  // pass as a change of outcome.
  EXPECT_NE(tallies(result_block(engine(args, {{"ENGINE_SEED", "7"}}).out)), tallies(result_block(plain)));
}

TEST_F(EngineReport, FailedCompileLeavesOnlyAShortMessage) {
  struct Case {
    const char* name;
    const char* source;  // nullptr: no file at all
  };
  // close.r has one brace of each kind but closes before it opens, so comparing counts would not
  // catch it; nested.r opens two and closes one.
  const Case cases[] = {
      {"missing.r", nullptr},     {"empty.r", ""},           {"blank.r", " \n\t\n"},
      {"open.r", "main() {\n\n"}, {"close.r", "main() }\n{"}, {"nested.r", "main() { if (1) { }\n"},
  };
  for (const auto& c : cases) {
    // empty.r has a non-null pointer to an empty text, so its file is written; only missing.r is
    // skipped.
    if (c.source) write_file(dir / c.name, c.source);
    Outcome out = engine({"-m05", "alpha.r", c.name});
    // The exit code is 0 even when a robot fails to compile, so the failure has to be read from
    // the output: the robot is named, and there is no score and no match line.
    EXPECT_EQ(out.exit_code, 0) << c.name;
    EXPECT_NE(out.out.find(c.name), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("wins="), std::string::npos) << out.out;
    EXPECT_TRUE(match_lines(out.out).empty()) << out.out;
    EXPECT_LT(split_words(out.out).size(), 16u) << out.out;
  }
}

// The real engine's sample robots: QZL_ENGINE_EXAMPLES, else examples/
// beside the binary, else where the engine's install puts them.
fs::path engine_examples(const fs::path& engine) {
  const char* given = std::getenv("QZL_ENGINE_EXAMPLES");
  if (given && *given) return given;
  const fs::path beside = engine.parent_path() / "examples";
  if (fs::is_directory(beside)) return beside;
  // For an engine at /usr/local/bin/crobots this climbs to /usr/local and gives
  // /usr/local/share/doc/crobots/examples.
  return engine.parent_path().parent_path() / "share/doc/crobots/examples";
}

// With QZL_REAL_ENGINE naming a real engine binary, both engines print the
// same report but for the outcomes. The real one's version shows in where
// its banners go.
TEST(RealEngine, StandInPrintsTheSameReportButTheOutcomes) {
  const char* real = std::getenv("QZL_REAL_ENGINE");
  if (!real || !*real) GTEST_SKIP() << "QZL_REAL_ENGINE is not set";
  // A bare file name has an empty parent path, so the path is made absolute before engine_examples
  // climbs from it.
  const fs::path examples = engine_examples(fs::absolute(real));
  ASSERT_TRUE(fs::exists(examples / "rook.r")) << "no sample robots in " << examples;
  // Sample robots that compile without warnings (a warning adds a blank
  // line); jedi12.r does not compile in the real engine.
  const struct {
    std::vector<std::string> robots;
  } cases[] = {
      {{"rook.r", "sniper.r", "target.r", "ksnipper.r"}},
      {{"rook.r", "sniper.r", "target.r"}},
      {{"rook.r", "sniper.r"}},
      {{"rook.r"}},
      {{"rook.r", "sniper.r", "jedi12.r", "target.r"}},
      {{"jedi12.r", "rook.r", "sniper.r", "target.r"}},
      {{"rook.r", "jedi12.r"}},
      {{"jedi12.r", "sniper.r"}},
      {{"jedi12.r", "sniper.r", "jedi12.r", "jedi12.r"}},
      {{"jedi12.r", "jedi12.r"}},
  };
  Outcome probe = run({{real, "-l2000", "-m1", "rook.r", "sniper.r"}, examples});
  const std::string banner = probe.out.find("Match play starting.") != std::string::npos ? "1.2" : "1.1";
  for (const auto& c : cases) {
    std::string what;
    for (auto& robot : c.robots) what += robot + " ";
    SCOPED_TRACE(what + "against " + banner);
    std::vector<std::string> args = {"-l20000", "-m03"};
    args.insert(args.end(), c.robots.begin(), c.robots.end());
    args.insert(args.begin(), real);
    Outcome theirs = run({args, examples});
    // Only the program name changes, so both engines get identical options and robots in the same
    // directory.
    args[0] = "crobots";
    Outcome ours = run({args, examples, {{"ENGINE_BANNER", banner}, {"ENGINE_DISQUALIFY", "jedi12.r"}}});
    EXPECT_EQ(ours.exit_code, theirs.exit_code);
    EXPECT_EQ(skeleton(ours.out), skeleton(theirs.out));
    EXPECT_EQ(ours.err, theirs.err);
  }
}

}  // namespace
