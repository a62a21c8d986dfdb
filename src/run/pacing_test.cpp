// The pace of runs that could play one match: robots alike in source are
// one robot to the engine, in any entry.
#include "run/pacing.h"

#include <gtest/gtest.h>

#include "unit_support.h"

namespace {

class Pace : public unit::StateTest {};

TEST_F(Pace, RobotsAlikeShareTheirSecondsAcrossOrdersAndEntries) {
  ts.rep = 1;
  // Robot 4 holds robot 0's source.
  EntryPace pace({0, 1, 2, 3, 0}, INT64_MIN, runs_repeat(ts));
  EXPECT_TRUE(pace.needed()) << "robots alike are paced in plain mode too";
  pace.started(0, {0, 4, 1, 2});
  pace.ended(0, {0, 4, 1, 2}, 100);
  EXPECT_FALSE(pace.may_start(0, {4, 0, 1, 2}, 100)) << "the order with the two swapped is the same match";
  pace.started(1, {0, 1, 2, 3});
  pace.ended(1, {0, 1, 2, 3}, 100);
  EXPECT_FALSE(pace.may_start(2, {4, 1, 2, 3}, 100)) << "so is a run of the entry with robot 4 in robot 0's place";
  EXPECT_TRUE(pace.may_start(0, {0, 4, 2, 1}, 100)) << "another order of the sources";
  EXPECT_TRUE(pace.may_start(0, {4, 0, 1, 2}, 101)) << "the next second";
  pace.forget_past();
  EXPECT_FALSE(pace.may_start(0, {4, 0, 1, 2}, 100)) << "what ended in the latest second is kept";
}

TEST_F(Pace, ARunningRunHoldsItsSourcesBackUntilItEnds) {
  ts.rep = 2;
  EntryPace pace({}, INT64_MIN, runs_repeat(ts));
  EXPECT_TRUE(pace.needed()) << "more than one run per entry";
  pace.started(0, {0, 1, 2, 3});
  EXPECT_FALSE(pace.may_start(1, {0, 1, 2, 3}, 105));
  pace.ended(0, {0, 1, 2, 3}, 106);
  pace.ended(1, {1, 2, 3, 4}, 107);
  pace.forget_past();
  EXPECT_TRUE(pace.may_start(0, {0, 1, 2, 3}, 107));
  ts.rep = 1;
  EXPECT_FALSE(EntryPace({0, 1, 2, 3}, INT64_MIN, runs_repeat(ts)).needed()) << "robots all different, one run each";
  ts.settle = 95;
  EXPECT_TRUE(EntryPace({0, 1, 2, 3}, INT64_MIN, runs_repeat(ts)).needed()) << "rounds, which play the entries again";
}

TEST_F(Pace, NoPacedRunStartsInTheSecondTheProgramBeganIn) {
  ts.rep = 2;
  // The run before it (saved, resumed at once) may have started runs up to then.
  const EntryPace pace({}, 100, runs_repeat(ts));
  EXPECT_FALSE(pace.may_start(0, {0, 1, 2, 3}, 100));
  EXPECT_TRUE(pace.may_start(0, {0, 1, 2, 3}, 101));
}

}  // namespace
