// The exit main takes for a failure handed up to it.
#include "core/fatal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "unit_support.h"

namespace {

// What the abort exit's keeping step saw when it ran.
std::vector<std::string> kept;

void keep_here() { kept.push_back(std::filesystem::current_path().string()); }

class ExitOnFailure : public unit::StateTest {
 protected:
  void SetUp() override {
    unit::StateTest::SetUp();
    kept.clear();
    start_ = std::filesystem::current_path();
  }
  void TearDown() override {
    on_abort(nullptr);
    std::filesystem::current_path(start_);
    unit::StateTest::TearDown();
  }
  std::filesystem::path start_;
};

// The message on standard output and the cause, as one line of its own,
// on standard error; no cause, no line; status -1 either way.
TEST_F(ExitOnFailure, PrintsTheMessageAndTheCauseOnTheirStreams) {
  struct Case {
    Failure failure;
    const char* err;
  };
  const Case cases[] = {
      {{"\nErrore nel file .rob\n", "gara.rob:3: \"due\" non e' il numero dei robot"},
       "qzl: gara.rob:3: \"due\" non e' il numero dei robot\n"},
      {{"Memoria non allocata\n", ""}, ""},
      {{"", "uscita standard: Broken pipe"}, "qzl: uscita standard: Broken pipe\n"},
  };
  for (const auto& c : cases) {
    const unit::Exit e = unit::run_to_exit([&] { exit_on_failure(c.failure); });
    EXPECT_TRUE(e.exited);
    EXPECT_EQ(e.status, -1);
    EXPECT_EQ(e.out, c.failure.message);
    EXPECT_EQ(e.err, c.err);
  }
}

// What was played is kept in the start directory, the process's own, which
// the exit leaves as it is; once only. (The log is the MatchLog's, flushed
// with every report and closed by the process's exit.)
TEST_F(ExitOnFailure, KeepsWhatWasPlayedFromTheStartDirectoryOnce) {
  unit::ScratchDir start;
  std::filesystem::current_path(start.path());
  on_abort(keep_here);
  const unit::Exit first = unit::run_to_exit([] { exit_on_failure({"Errore nel salvataggio!\n", "x.dat: full"}); });
  EXPECT_EQ(first.status, -1);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(std::filesystem::path(kept[0]), std::filesystem::canonical(start.path()));
  // A failure while keeping leaves without keeping again.
  const unit::Exit second = unit::run_to_exit([] { exit_on_failure({"again\n", ""}); });
  EXPECT_EQ(second.status, -1);
  EXPECT_EQ(kept.size(), 1u);
}

// fatal, the last resort below main, takes main's exit.
TEST_F(ExitOnFailure, FatalTakesTheSameExit) {
  const Failure failure{"\nErrore nel file .dat\n", "gara.dat: 7: troppo"};
  const unit::Exit by_main = unit::run_to_exit([&] { exit_on_failure(failure); });
  const unit::Exit by_fatal = unit::run_to_exit([&] { fatal(failure.message, failure.cause); });
  EXPECT_EQ(by_fatal.status, by_main.status);
  EXPECT_EQ(by_fatal.out, by_main.out);
  EXPECT_EQ(by_fatal.err, by_main.err);
}

}  // namespace
