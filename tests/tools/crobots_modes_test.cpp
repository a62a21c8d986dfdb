// The engine's misbehaviour switches, its run counter and its argument log.
#include "engine_report.h"
#include "run.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <tuple>
#include <thread>

using namespace tools_test;

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Both robots are written anew for each test, and tests that need a larger lineup add their own
// files to arena/. The engine runs inside arena/, so robots are named without a directory.
class EngineModes : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(dir / "arena/alpha.r", "main() { drive(0, 100); }\n");
    write_file(dir / "arena/beta.r", "main() { scan(0, 10); }\n");
  }
  // Only describes the run; the caller passes it to run() or to Process. The default arguments
  // play three matches of alpha.r against beta.r, and a caller's own list replaces all of them,
  // switches included.
  Invocation engine(Environment env, std::vector<std::string> args = {"-l200000", "-m03", "alpha.r", "beta.r"}) {
    args.insert(args.begin(), "crobots");
    return {args, dir / "arena", env};
  }
  Scratch dir;
};

// Holds for the default lineup only: two entries, in the order of the command line.
bool has_normal_block(const std::string& report) {
  auto block = result_block(report);
  return block.size() == 2 && block[0].name == "alpha.r" && block[1].name == "beta.r";
}

TEST_F(EngineModes, EachModeBehavesAsNamed) {
  struct Case {
    Environment env;
    int exit_code;  // -1: killed
    int signal;
    std::function<void(const std::string&)> check;
  };
  // The reference the modes are measured against. This works because the same lineup gives the
  // same report on every run when ENGINE_SEEDING is not set to the clock.
  const std::string plain = run(engine({})).out;
  // A bad reference would make the comparisons below meaningless, so the test stops here.
  ASSERT_TRUE(has_normal_block(plain)) << plain;
  const auto nothing = [](const std::string& out) { EXPECT_EQ(out, ""); };
  const auto normal = [&](const std::string& out) { EXPECT_EQ(out, plain); };
  const Case cases[] = {
      {{{"ENGINE_MODE", "exit"}}, 3, 0, nothing},
      {{{"ENGINE_MODE", "signal"}}, -1, SIGKILL, nothing},
      {{{"ENGINE_MODE", "empty"}}, 0, 0, nothing},
      {{{"ENGINE_MODE", "slow"}, {"ENGINE_DELAY_MS", "20"}}, 0, 0, normal},
      {{{"ENGINE_DELAY_MS", "20"}}, 0, 0, normal},
      {{{"ENGINE_MODE", "long"}, {"ENGINE_LINES", "1000"}}, 0, 0,
       [&](const std::string& out) {
         // Exactly the requested number of lines is added, and the usual report follows unchanged.
         EXPECT_EQ(split_lines(out).size(), split_lines(plain).size() + 1000);
         EXPECT_TRUE(out.ends_with(plain)) << "the extra lines come before the matches";
       }},
      {{{"ENGINE_MODE", "huge"}, {"ENGINE_BYTES", "3000001"}}, 0, 0,
       [&](const std::string& out) {
         // The padding is counted to the byte, so the size is the plain report's plus 3000001.
         EXPECT_EQ(out.size(), plain.size() + 3000001);
         EXPECT_TRUE(out.ends_with(plain));
       }},
      {{{"ENGINE_MODE", "bigword"}, {"ENGINE_BYTES", "5000"}}, 0, 0,
       [](const std::string& out) {
         // The word is the entire output: no matches, no blank and not even a line feed at its
         // end.
         EXPECT_EQ(out.size(), 5000u);
         EXPECT_EQ(out.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
       }},
      {{{"ENGINE_MODE", "noblock"}}, 0, 0,
       [](const std::string& out) {
         Report report = parse_report(out);
         // The three matches of -m03 are still reported; only their score lines are gone.
         EXPECT_EQ(report.matches.size(), 3u);
         for (auto& match : report.matches) EXPECT_FALSE(match.scores);
         EXPECT_EQ(out.find("wins="), std::string::npos) << out;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env[0].first + "=" + c.env[0].second);
    Outcome out = run(engine(c.env));
    EXPECT_EQ(out.exit_code, c.exit_code);
    EXPECT_EQ(out.signal, c.signal);
    c.check(out.out);
  }
}

TEST_F(EngineModes, BannersGoWhereEachVersionPrintsThem) {
  const std::string plain = run(engine({})).out;
  const std::string starting = "\nMatch play starting.\n", finished = "\nMatch play finished.\n\n";
  const struct {
    // With 1.1 both banners go to the error stream and the report stays as it was; with 1.2 they
    // enclose the report on standard output, which a reader of the report then has to cope with.
    std::string banner, out, err;
  } cases[] = {
      {"", plain, ""},
      {"1.1", plain, starting + finished},
      {"1.2", starting + plain + finished, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ENGINE_BANNER=" + c.banner);
    Outcome out = run(engine({{"ENGINE_BANNER", c.banner}}));
    EXPECT_EQ(out.exit_code, 0);
    EXPECT_EQ(out.out, c.out);
    EXPECT_EQ(out.err, c.err);
  }
  // An unknown value is refused with status 2 before anything is printed on standard output, and
  // the message names the variable.
  Outcome bad = run(engine({{"ENGINE_BANNER", "1.3"}}));
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("ENGINE_BANNER"), std::string::npos) << bad.err;
}

// Survivors, cycles and damage of every match, which must not depend on the
// positions left blank.
std::vector<std::tuple<long, int, std::string, long>> survivors(const Report& report) {
  // Flattens the report into one entry per survivor, in report order. Score lines are left out
  // because their number of positions follows the command line, blanks included, and so differs
  // between a run with disqualified robots and one without them.
  std::vector<std::tuple<long, int, std::string, long>> all;
  for (auto& match : report.matches)
    for (auto& s : match.survivors) all.emplace_back(match.cycles, s.position, s.name, s.damage);
  return all;
}

TEST_F(EngineModes, DisqualifiedRobotsAreLeftOutAndTheOthersMoveUp) {
  write_file(dir / "arena/gamma.r", "main() { cannon(0, 700); }\n");
  write_file(dir / "arena/delta.r", "main() { drive(90, 100); }\n");
  const std::vector<std::string> four = {"alpha.r", "beta.r", "gamma.r", "delta.r"};
  const std::string line = "  ** Robot disqualified!\n\n";
  const std::string cloning = "crobots: only one robot, cloning another from alpha.r.\n";
  // Robots that remain close ranks and the blanks go to the end: without delta.r and beta.r,
  // alpha.r and gamma.r hold positions 1 and 2, and 3 and 4 are blank. The head has one line per
  // disqualified robot. A robot left alone plays its clone, and the expected message names the
  // first robot of the command line even when that one was disqualified. Empty entries and unknown
  // names in the list have no effect.
  const struct {
    std::vector<std::string> robots;
    std::string disqualify;
    std::vector<std::string> lineup;  // who plays, cloned when alone
    std::vector<std::string> printed;  // names of the score's positions
    std::string head, err;
  } cases[] = {
      {four, "gamma.r", {"alpha.r", "beta.r", "delta.r"}, {"alpha.r", "beta.r", "delta.r", ""}, line, ""},
      {four, "alpha.r", {"beta.r", "gamma.r", "delta.r"}, {"beta.r", "gamma.r", "delta.r", ""}, line, ""},
      {four, "delta.r,beta.r", {"alpha.r", "gamma.r"}, {"alpha.r", "gamma.r", "", ""}, line + line, ""},
      {four, "alpha.r,beta.r,delta.r", {"gamma.r"}, {"gamma.r", "gamma.r", "", ""}, line + line + line, cloning},
      {{"alpha.r", "beta.r"}, "alpha.r", {"beta.r"}, {"beta.r", "beta.r"}, line, cloning},
      {{"alpha.r", "beta.r"}, "beta.r", {"alpha.r"}, {"alpha.r", "alpha.r"}, line, cloning},
      {{"alpha.r", "beta.r", "gamma.r"}, ",gamma.r,,other.r,", {"alpha.r", "beta.r"}, {"alpha.r", "beta.r", ""}, line,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ENGINE_DISQUALIFY=" + c.disqualify + " of " + std::to_string(c.robots.size()));
    auto args = c.robots;
    args.insert(args.begin(), "-m20");
    Outcome out = run(engine({{"ENGINE_DISQUALIFY", c.disqualify}}, args));
    EXPECT_EQ(out.exit_code, 0);
    EXPECT_EQ(out.err, c.err);
    Report report = parse_report(out.out);
    EXPECT_EQ(report.head, c.head);
    EXPECT_EQ(report.tail, "");
    // The checks below go match by match, so the count has to be right first.
    ASSERT_EQ(report.matches.size(), 20u) << out.out;

    // The same matches as the robots that play would have alone.
    auto alone = c.lineup;
    alone.insert(alone.begin(), "-m20");
    // A lineup of one robot is passed as it is, and the engine clones it in this run too.
    EXPECT_EQ(survivors(report), survivors(parse_report(run(engine({}, alone)).out)));

    // Each position scores what its survivors won: a blank one nothing.
    std::vector<std::pair<long, long>> running(c.printed.size());
    // Score lines carry totals since the first match, so the tally is kept across matches and
    // compared after each one, not just at the end.
    for (auto& match : report.matches) {
      for (auto& s : match.survivors) {
        // Positions count from 1. at() throws if a survivor claims a position beyond those on the
        // command line.
        auto& [wins, ties] = running.at(s.position - 1);
        // A sole survivor wins; with two or more, each of them gets a tie.
        ++(match.survivors.size() == 1 ? wins : ties);
      }
      ASSERT_TRUE(match.scores);
      ASSERT_EQ(match.scores->size(), c.printed.size());
      for (std::size_t i = 0; i < c.printed.size(); ++i) {
        const Group& score = (*match.scores)[i];
        EXPECT_EQ(score.name, c.printed[i]);
        EXPECT_EQ(std::make_pair(score.wins, score.ties), running[i]) << "position " << i + 1;
      }
    }
  }

  // With nobody left to clone, the run fails with status 1, after both disqualifications have been
  // printed.
  Outcome none = run(engine({{"ENGINE_DISQUALIFY", "beta.r,alpha.r"}}));
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, line + line);
  EXPECT_EQ(none.err, "crobots: cannot play without at least 2 good robots.\n");
}

// Who survived each match, by name: what a reordered command line must
// keep when the matches are the same.
std::vector<std::vector<std::string>> winners(const std::string& out) {
  // Names are sorted within a match, while the matches keep their order. Two lineups that differ
  // only in order then compare equal exactly when the same robots survived each match.
  std::vector<std::vector<std::string>> all;
  for (auto& match : parse_report(out).matches) {
    all.emplace_back();
    for (auto& s : match.survivors) all.back().push_back(s.name);
    std::sort(all.back().begin(), all.back().end());
  }
  return all;
}

// The clock's seconds are pinned by the preload library, as the real
// engine's srand(time(NULL) & 0xffff) sees them.
TEST_F(EngineModes, ClockSeedingReplaysAMatchOnlyInTheSameSecondAndOrder) {
  write_file(dir / "arena/gamma.r", "main() { cannon(0, 700); }\n");
  write_file(dir / "arena/delta.r", "main() { drive(90, 100); }\n");
  const std::vector<std::string> order = {"-m20", "alpha.r", "beta.r", "gamma.r", "delta.r"};
  const std::vector<std::string> reversed = {"-m20", "delta.r", "gamma.r", "beta.r", "alpha.r"};
  // Plays the given lineup at a chosen second, checks that all twenty matches were reported, and
  // returns the raw report.
  const auto at = [&](std::string seeding, long long seconds, const std::vector<std::string>& args) {
    // AddressSanitizer stops a program at startup if another library is loaded ahead of its
    // runtime, as a preloaded one is; the ASAN_OPTIONS entry turns that check off.
    Outcome out = run(engine({{"ENGINE_SEEDING", seeding},
                              {"FIXED_TIME", std::to_string(seconds)},
                              {"LD_PRELOAD", (stand_ins_dir() / "libfixed_time.so").string()},
                              {"ASAN_OPTIONS", "verify_asan_link_order=0"}},
                             args));
    EXPECT_EQ(out.exit_code, 0) << out.err;
    EXPECT_EQ(parse_report(out.out).matches.size(), 20u) << out.out;
    return out.out;
  };
  const std::string first = at("clock", 1000, order);
  EXPECT_EQ(at("clock", 1000, order), first) << "the same second and order";
  // 1000 + 65536 is 66536, and 66536 & 0xffff is 1000 again, so the whole report must be the same.
  EXPECT_EQ(at("clock", 1000 + 0x10000, order), first) << "only the low 16 bits of the seconds seed";
  EXPECT_NE(winners(at("clock", 1001, order)), winners(first)) << "the next second";
  // Since winners() ignores the order of names, a difference here comes from the matches
  // themselves and not from how they are listed.
  EXPECT_NE(winners(at("clock", 1000, reversed)), winners(first)) << "another order";
  // A robot is its source to the engine: a copy under another name plays
  // the same match in its place.
  write_file(dir / "arena/twin.r", read_file((dir / "arena/alpha.r").string()));
  std::vector<std::string> twin = order;
  twin[1] = "twin.r";
  std::vector<std::vector<std::string>> copied = winners(at("clock", 1000, twin));
  // The name is put back before comparing, and the list sorted again because the new name has
  // another place in it: delta.r, twin.r becomes delta.r, alpha.r and then alpha.r, delta.r.
  for (auto& survivors : copied) {
    std::replace(survivors.begin(), survivors.end(), std::string("twin.r"), std::string("alpha.r"));
    std::sort(survivors.begin(), survivors.end());
  }
  EXPECT_EQ(copied, winners(first)) << "alpha.r's copy in its place";

  // Seeded by the robots alone, neither the clock nor the order counts.
  for (const std::string fixed : {"", "fixed"}) {
    // An empty value means the same as "fixed".
    SCOPED_TRACE("ENGINE_SEEDING=" + fixed);
    const std::string plain = at(fixed, 1000, order);
    // With the order unchanged the reports must match to the byte. Reversing the lineup moves the
    // positions, so the next check compares only the names of the survivors.
    EXPECT_EQ(at(fixed, 1001, order), plain);
    EXPECT_EQ(winners(at(fixed, 1001, reversed)), winners(plain));
    // Shows that the two seedings really differ; otherwise the checks above could pass with the
    // setting ignored.
    EXPECT_NE(winners(plain), winners(first));
  }

  Outcome bad = run(engine({{"ENGINE_SEEDING", "time"}}));
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("ENGINE_SEEDING"), std::string::npos) << bad.err;
}

TEST_F(EngineModes, HangWaitsUntilKilled) {
  // Process starts the engine without waiting for it, which leaves its pid available for the
  // signal.
  Process engine_run(engine({{"ENGINE_MODE", "hang"}}));
  // Time for an engine that does not hang to finish. It would then end without a signal, and the
  // check for SIGTERM would fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ::kill(engine_run.pid(), SIGTERM);
  Outcome out = engine_run.wait();
  EXPECT_EQ(out.signal, SIGTERM) << "the engine ended on its own";
  EXPECT_EQ(out.out, "");
}

TEST_F(EngineModes, FailAtAppliesTheModeToOneCountedRun) {
  const std::string counter = (dir / "runs").string();
  // The count is kept in a file because every run is a new process. The second run takes the mode
  // and exits with 3; the first and third play normally.
  Environment env = {{"ENGINE_MODE", "exit"}, {"ENGINE_FAIL_AT", "2"}, {"ENGINE_COUNTER", counter}};
  std::vector<int> codes;
  for (int i = 0; i < 3; ++i) codes.push_back(run(engine(env)).exit_code);
  EXPECT_EQ(codes, (std::vector<int>{0, 3, 0}));
  // The run that failed is counted as well, so three runs leave 3.
  EXPECT_EQ(split_words(read_file(counter)), std::vector<std::string>{"3"});

  // The counter alone only counts, and carries on from the file.
  Outcome out = run(engine({{"ENGINE_COUNTER", counter}}));
  EXPECT_TRUE(has_normal_block(out.out));
  EXPECT_EQ(split_words(read_file(counter)), std::vector<std::string>{"4"});
}

// Only a run of exactly the robots named waits, whatever their order: a run
// held for a minute would not end within the test.
TEST_F(EngineModes, DelayRobotsSlowDownOneLineupOnly) {
  write_file(dir / "arena/gamma.r", "main() { cannon(0, 700); }\n");
  const std::string plain = run(engine({})).out;
  // Returns the elapsed time and the output of one run, with the delay limited to the lineup given
  // in robots.
  const auto timed = [&](const std::string& delay, const std::string& robots, std::vector<std::string> args) {
    const auto start = std::chrono::steady_clock::now();
    Outcome out = run(engine({{"ENGINE_DELAY_MS", delay}, {"ENGINE_DELAY_ROBOTS", robots}}, args));
    EXPECT_EQ(out.exit_code, 0);
    return std::make_pair(std::chrono::steady_clock::now() - start, out.out);
  };
  // The names are given in the opposite order to the command line, and the run must still be held
  // for the full 300 ms.
  auto [held, out] = timed("300", "beta.r,alpha.r", {"-l200000", "-m03", "alpha.r", "beta.r"});
  EXPECT_GE(held, std::chrono::milliseconds(300));
  EXPECT_EQ(out, plain);
  // One lineup swaps a named robot for another and the other adds a third to the named pair.
  // Neither is exactly the named set, so neither may wait.
  for (const auto& others : {std::vector<std::string>{"-m03", "alpha.r", "gamma.r"},
                             std::vector<std::string>{"-m03", "alpha.r", "beta.r", "gamma.r"}}) {
    SCOPED_TRACE(others.back());
    // Far below the delay of 60 seconds, yet long enough that a slow machine does not fail the
    // test.
    EXPECT_LT(timed("60000", "alpha.r,beta.r", others).first, std::chrono::seconds(30));
  }
}

TEST_F(EngineModes, ArgumentLogRecordsDirectoryAndExactWords) {
  const std::string log = (dir / "argv.log").string();
  run(engine({{"ENGINE_ARGV_LOG", log}}));
  run(engine({{"ENGINE_ARGV_LOG", log}}, {"-m5", "-g", "beta.r", "alpha.r", "alpha.r", "beta.r"}));
  // Each run appends one line: the last component of its directory, then its words separated by
  // tabs. Words are kept as typed, so -m03 keeps its zero and repeated robots stay repeated.
  EXPECT_EQ(read_file(log),
            "arena\t-l200000\t-m03\talpha.r\tbeta.r\n"
            "arena\t-m5\t-g\tbeta.r\talpha.r\talpha.r\tbeta.r\n");
}

}  // namespace

// -c lists each robot as the real engine does and plays nothing; its status
// is 0 whatever the robots. The match runs' switches, counter and argument
// log are not its own; a compile mode of its own makes it misbehave.
TEST_F(EngineModes, CompileOnlyListsTheRobotsAndPlaysNothing) {
  // One robot lacks its closing brace and the other has no main() at all. The first is listed with
  // a syntax error only, the second is also disqualified.
  write_file(dir / "arena/broken.r", "main() {\n  drive(0, 50);\n");
  write_file(dir / "arena/empty.r", "\n");
  // The counter and the log are requested in every run, so the checks after the loop that neither
  // file exists cover all the cases.
  const auto compile = [&](const std::string& robot, Environment env = {}) {
    env.emplace_back("ENGINE_COUNTER", (dir / "count").string());
    env.emplace_back("ENGINE_ARGV_LOG", (dir / "argv").string());
    return run(engine(env, {"-c", robot}));
  };
  // Names are padded so that the source text starts in the same column. ENGINE_MODE leaves the
  // listing as it was, while ENGINE_DISQUALIFY adds an error and the disqualification to it. A
  // robot that is not found yields an empty listing and a message on the error stream.
  const struct {
    std::string robot;
    Environment env;
    std::string listing, err;
  } cases[] = {
      {"alpha.r", {}, "Compiling alpha.r             main() { drive(0, 100); }\n  code utilization:   1%   (  13 / 1000)\n\n", ""},
      {"alpha.r", {{"ENGINE_MODE", "exit"}}, "Compiling alpha.r             main() { drive(0, 100); }\n"
                                             "  code utilization:   1%   (  13 / 1000)\n\n", ""},
      {"broken.r", {}, "Compiling broken.r            main() {\n  drive(0, 50);\n\n^\n** Error line 1 ** syntax error\n"
                       "  code utilization:   1%   (  13 / 1000)\n\n", ""},
      {"empty.r", {}, "Compiling empty.r             \n  code utilization:   0%   (   1 / 1000)\n"
                      "  ** Error: 'main()' not defined!\n  ** Robot disqualified!\n\n", ""},
      {"beta.r", {{"ENGINE_DISQUALIFY", "beta.r"}}, "Compiling beta.r              main() { scan(0, 10); }\n"
          "  code utilization:   1%   (  13 / 1000)\n  ** Error: instruction space exceeded!\n  ** Robot disqualified!\n\n", ""},
      {"none.r", {}, "", "crobots: robot 'none.r' not found, skipping ...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.robot);
    const Outcome out = compile(c.robot, c.env);
    EXPECT_EQ(out.exit_code, 0);
    EXPECT_EQ(out.out, c.listing);
    EXPECT_EQ(out.err, c.err);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "count")) << "a compile-only run is no match run";
  EXPECT_FALSE(std::filesystem::exists(dir / "argv"));
  // The same values as ENGINE_MODE, with the same effects: status 3 for "exit" and death by
  // SIGKILL for "signal".
  EXPECT_EQ(compile("alpha.r", {{"ENGINE_COMPILE_MODE", "exit"}}).exit_code, 3);
  EXPECT_EQ(compile("alpha.r", {{"ENGINE_COMPILE_MODE", "signal"}}).signal, SIGKILL);
}
