// The engine command prefix, its count field and X mode.
#include "run/engine.h"

#include <gtest/gtest.h>

#include "unit_support.h"

namespace {

TEST(CountField, FixedDigitsPerMode) {
  // The digits are a minimum, not a cut: 100 in plain mode gives "100", while 5 gives "05" or, in
  // Face2Face mode, "0005".
  const struct {
    Int numinc;
    bool f2f;
    const char* field;
  } cases[] = {
      {5, false, "05"},  {5, true, "0005"},  {12, false, "12"}, {7, true, "0007"},
      {1, false, "01"},  {1, true, "0001"},  {99, false, "99"}, {9999, true, "9999"},
      {0, false, "00"},  {100, false, "100"}, {1234, true, "1234"}, {10, true, "0010"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(count_field(c.numinc, c.f2f), c.field) << c.numinc << (c.f2f ? " f2f" : "");
}

class Prefix : public unit::StateTest {};

TEST_F(Prefix, BuiltFromCountAndExtraSwitches) {
  // Extra switches follow the count and bring their own blank, so every prefix ends in one, ready
  // for the robot names.
  const struct {
    Int numinc;
    char f2f;
    const char* fk;
    const char* prefix;
  } cases[] = {
      {5, 0, "", "crobots </dev/null >L 2>/dev/null -l200000 -m05 "},
      {5, 1, "", "crobots </dev/null >L 2>/dev/null -l200000 -m0005 "},
      {12, 0, "", "crobots </dev/null >L 2>/dev/null -l200000 -m12 "},
      {7, 1, "", "crobots </dev/null >L 2>/dev/null -l200000 -m0007 "},
      {5, 0, "-g ", "crobots </dev/null >L 2>/dev/null -l200000 -m05 -g "},
  };
  for (const auto& c : cases) {
    // A fresh state for each case, so that no field set by the one before gets into the prefix.
    ts = TournamentState{};
    ts.numinc = c.numinc;
    ts.f2f = c.f2f;
    ts.fk = c.fk;
    build_prefix();
    EXPECT_EQ(prefix(), c.prefix);
  }
}

// The launcher's words come first, in the text and in the command.
TEST_F(Prefix, LauncherGoesFirst) {
  ts.numinc = 5;
  ts.numrob = 4;
  ts.launcher = {"srun", "-n1", "--exact"};
  // The trailing blank is part of the name, and is what separates the robots in the command text.
  for (int i = 0; i < 4; ++i) ts.srob[i] = "r" + std::to_string(i) + ".r ";
  build_prefix();
  EXPECT_EQ(prefix(), "srun -n1 --exact crobots </dev/null >L 2>/dev/null -l200000 -m05 ");
  // Indices into ts.srob, deliberately out of sequence: 2, 0, 3, 1 must give r2.r r0.r r3.r r1.r,
  // which a command in table order would not.
  const signed char order[] = {2, 0, 3, 1};
  const platform::EngineCommand cmd = engine_command(order);
  EXPECT_EQ(cmd.text, "srun -n1 --exact crobots </dev/null >L 2>/dev/null -l200000 -m05 r2.r r0.r r3.r r1.r ");
  EXPECT_EQ(cmd.launcher, ts.launcher);
}

TEST_F(Prefix, XModeRunsOneMatchPerEngineRun) {
  // With rep 0, three matches become three runs of one match, hence -m01. With rep already 1
  // nothing moves, and the single run keeps its three matches as -m03.
  const struct {
    Int rep, numinc;
    char f2f;
    Int rep_after, numinc_after;
    const char* prefix;
  } cases[] = {
      {0, 3, 0, 3, 1, "crobots </dev/null >L 2>/dev/null -l200000 -m01 "},
      {0, 3, 1, 3, 1, "crobots </dev/null >L 2>/dev/null -l200000 -m0001 "},
      {0, 1, 0, 1, 1, "crobots </dev/null >L 2>/dev/null -l200000 -m01 "},
      {1, 3, 0, 1, 3, "crobots </dev/null >L 2>/dev/null -l200000 -m03 "},
  };
  for (const auto& c : cases) {
    ts = TournamentState{};
    ts.rep = c.rep;
    ts.numinc = c.numinc;
    ts.f2f = c.f2f;
    // Has to come before build_prefix: the other way round the prefix would still hold the old
    // count.
    convert_x_mode();
    EXPECT_EQ(ts.rep, c.rep_after);
    EXPECT_EQ(ts.numinc, c.numinc_after);
    build_prefix();
    EXPECT_EQ(prefix(), c.prefix);
  }
}

}  // namespace
