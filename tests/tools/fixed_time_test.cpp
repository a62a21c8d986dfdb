// libfixed_time.so pins time() to $FIXED_TIME for preloaded programs.
#include "run.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace tools_test;

namespace {

std::vector<long long> times_printed(std::vector<std::pair<std::string, std::string>> env) {
  Scratch dir;
  Outcome out = run({{PRINT_TIME}, dir.path(), env});
  std::vector<long long> values;
  for (auto& word : split_words(out.out)) values.push_back(std::stoll(word));
  return values;
}

TEST(FixedTime, PreloadedProgramSeesTheFixedTime) {
  const std::string library = (stand_ins_dir() / "libfixed_time.so").string();
  EXPECT_EQ(times_printed({{"LD_PRELOAD", library}, {"FIXED_TIME", "1234567890"}}),
            (std::vector<long long>{1234567890, 1234567890}));

  // Without FIXED_TIME, or without the library, the clock is the real one.
  const long long now = std::time(nullptr);
  for (auto values : {times_printed({{"LD_PRELOAD", library}}), times_printed({{"FIXED_TIME", "1234567890"}})}) {
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], now, 86400);
    EXPECT_EQ(values[1], values[0]);
  }
}

}  // namespace
