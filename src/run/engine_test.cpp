// The tournament's engine runs: X mode, the command of an entry's order,
// and the words of a failed run.
#include "run/engine.h"

#include <gtest/gtest.h>

#include "unit_support.h"

namespace {

class EngineRuns : public unit::StateTest {};

// The launcher's words come first, in the text and in the command.
TEST_F(EngineRuns, EntryOrderThroughTheLauncher) {
  ts.numinc = 5;
  ts.numrob = 4;
  ts.launcher = {"srun", "-n1", "--exact"};
  for (int i = 0; i < 4; ++i) ts.srob[i] = "r" + std::to_string(i) + ".r ";
  const signed char order[] = {2, 0, 3, 1};
  const engine::Command cmd = engine_command(match_line(ts), ts.srob, order, 4);
  EXPECT_EQ(cmd.text, "srun -n1 --exact crobots </dev/null >L 2>/dev/null -l200000 -m05 r2.r r0.r r3.r r1.r ");
  EXPECT_EQ(cmd.launcher, ts.launcher);
  EXPECT_EQ(cmd.robots, (std::vector<std::string>{"r2.r ", "r0.r ", "r3.r ", "r1.r "}));
}

TEST_F(EngineRuns, XModeRunsOneMatchPerEngineRun) {
  const struct {
    Int rep, numinc;
    char f2f;
    Int rep_after, numinc_after;
    const char* text;
  } cases[] = {
      {0, 3, 0, 3, 1, "crobots </dev/null >L 2>/dev/null -l200000 -m01 a.r b.r "},
      {0, 3, 1, 3, 1, "crobots </dev/null >L 2>/dev/null -l200000 -m0001 a.r b.r "},
      {0, 1, 0, 1, 1, "crobots </dev/null >L 2>/dev/null -l200000 -m01 a.r b.r "},
      {1, 3, 0, 1, 3, "crobots </dev/null >L 2>/dev/null -l200000 -m03 a.r b.r "},
  };
  for (const auto& c : cases) {
    ts = TournamentState{};
    ts.rep = c.rep;
    ts.numinc = c.numinc;
    ts.f2f = c.f2f;
    ts.srob[0] = "a.r ";
    ts.srob[1] = "b.r ";
    convert_x_mode(ts.rep, ts.numinc);
    EXPECT_EQ(ts.rep, c.rep_after);
    EXPECT_EQ(ts.numinc, c.numinc_after);
    const signed char order[] = {0, 1};
    EXPECT_EQ(engine_command(match_line(ts), ts.srob, order, 2).text, c.text);
  }
}

// A run stopped at the -u limit or for its report's size says so with the
// command line; both keep the message that shows the command line.
TEST(RunFailure, LimitsArePastWithTheCommandLine) {
  const std::string text = "crobots </dev/null >L 2>/dev/null -l200000 -m05 a.r b.r ";
  platform::ProcStatus over_time;
  over_time.started = over_time.over_time = true;
  platform::ProcStatus over_size;
  over_size.started = over_size.over_size = true;
  const Failure timed = run_failure(text, over_time, {"srun"}, 7);
  EXPECT_EQ(timed.message, "\nCMDLINE=" + text + "\n\nProgramma interrotto\n");
  EXPECT_EQ(timed.cause, "esecuzione fermata dopo 7 s, il limite di un'esecuzione (-u o U=): " + text);
  const Failure sized = run_failure(text, over_size, {}, 0);
  EXPECT_EQ(sized.message, timed.message);
  EXPECT_EQ(sized.cause,
            "esecuzione fermata: il resoconto ha superato " + std::to_string(kReportBytes) + " byte: " + text);
}

TEST(Interrupted, TheTournamentIsNotSaved) {
  EXPECT_EQ(interrupted("crobots x.r ").message,
            "\nCMDLINE=crobots x.r \n\nInterruzione richiesta durante il salvataggio: torneo non salvato\n"
            "\nProgramma interrotto\n");
  EXPECT_EQ(interrupted("crobots x.r ").cause, "");
}

}  // namespace
