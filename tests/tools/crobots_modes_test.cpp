// The engine's misbehaviour switches, its run counter and its argument log.
#include "engine_report.h"
#include "run.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

using namespace tools_test;

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

class EngineModes : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(dir / "arena/alpha.r", "main() { drive(0, 100); }\n");
    write_file(dir / "arena/beta.r", "main() { scan(0, 10); }\n");
  }
  Invocation engine(Environment env, std::vector<std::string> args = {"-l200000", "-m03", "alpha.r", "beta.r"}) {
    args.insert(args.begin(), "crobots");
    return {args, dir / "arena", env};
  }
  Scratch dir;
};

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
  const auto nothing = [](const std::string& out) { EXPECT_EQ(out, ""); };
  const auto normal = [](const std::string& out) {
    EXPECT_TRUE(has_normal_block(out)) << out;
    EXPECT_EQ(match_lines(out).size(), 3u);
  };
  const Case cases[] = {
      {{{"ENGINE_MODE", "exit"}}, 3, 0, nothing},
      {{{"ENGINE_MODE", "signal"}}, -1, SIGKILL, nothing},
      {{{"ENGINE_MODE", "empty"}}, 0, 0, nothing},
      {{{"ENGINE_MODE", "slow"}, {"ENGINE_DELAY_MS", "20"}}, 0, 0, normal},
      {{{"ENGINE_DELAY_MS", "20"}}, 0, 0, normal},
      {{{"ENGINE_MODE", "long"}, {"ENGINE_LINES", "1000"}}, 0, 0,
       [](const std::string& out) {
         EXPECT_TRUE(has_normal_block(out));
         EXPECT_EQ(match_lines(out).size(), 1003u);
       }},
      {{{"ENGINE_MODE", "huge"}, {"ENGINE_BYTES", "3000001"}}, 0, 0,
       [](const std::string& out) {
         EXPECT_TRUE(has_normal_block(out));
         EXPECT_GT(out.size(), 3000001u);
       }},
      {{{"ENGINE_MODE", "bigword"}, {"ENGINE_BYTES", "5000"}}, 0, 0,
       [](const std::string& out) {
         EXPECT_EQ(out.size(), 5000u);
         EXPECT_EQ(out.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
       }},
      {{{"ENGINE_MODE", "noblock"}}, 0, 0,
       [](const std::string& out) {
         EXPECT_EQ(match_lines(out).size(), 3u);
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

TEST_F(EngineModes, HangWaitsUntilKilled) {
  Process engine_run(engine({{"ENGINE_MODE", "hang"}}));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ::kill(engine_run.pid(), SIGTERM);
  Outcome out = engine_run.wait();
  EXPECT_EQ(out.signal, SIGTERM) << "the engine ended on its own";
  EXPECT_EQ(out.out, "");
}

TEST_F(EngineModes, FailAtAppliesTheModeToOneCountedRun) {
  const std::string counter = (dir / "runs").string();
  Environment env = {{"ENGINE_MODE", "exit"}, {"ENGINE_FAIL_AT", "2"}, {"ENGINE_COUNTER", counter}};
  std::vector<int> codes;
  for (int i = 0; i < 3; ++i) codes.push_back(run(engine(env)).exit_code);
  EXPECT_EQ(codes, (std::vector<int>{0, 3, 0}));
  EXPECT_EQ(split_words(read_file(counter)), std::vector<std::string>{"3"});

  // The counter alone only counts, and carries on from the file.
  Outcome out = run(engine({{"ENGINE_COUNTER", counter}}));
  EXPECT_TRUE(has_normal_block(out.out));
  EXPECT_EQ(split_words(read_file(counter)), std::vector<std::string>{"4"});
}

TEST_F(EngineModes, ArgumentLogRecordsDirectoryAndExactWords) {
  const std::string log = (dir / "argv.log").string();
  run(engine({{"ENGINE_ARGV_LOG", log}}));
  run(engine({{"ENGINE_ARGV_LOG", log}}, {"-m5", "-g", "beta.r", "alpha.r", "alpha.r", "beta.r"}));
  EXPECT_EQ(read_file(log),
            "arena\t-l200000\t-m03\talpha.r\tbeta.r\n"
            "arena\t-m5\t-g\tbeta.r\talpha.r\talpha.r\tbeta.r\n");
}

}  // namespace
