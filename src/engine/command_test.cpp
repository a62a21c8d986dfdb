// The engine's commands in the Linux build: the words a run starts with
// and the text shown of them, for every kind of run.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>

#include "engine/engine.h"

namespace {

TEST(CountField, FixedDigitsPerMode) {
  const struct {
    build::Int matches;
    bool f2f;
    const char* field;
  } cases[] = {
      {5, false, "05"},  {5, true, "0005"},  {12, false, "12"}, {7, true, "0007"},
      {1, false, "01"},  {1, true, "0001"},  {99, false, "99"}, {9999, true, "9999"},
      {0, false, "00"},  {100, false, "100"}, {1234, true, "1234"}, {10, true, "0010"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::count_field(c.matches, c.f2f), c.field) << c.matches << (c.f2f ? " f2f" : "");
}

using Words = std::vector<std::string>;

// The argument vector and the text come from the same words: the text
// shows the streams the spawn opens, and the robots as the tournament
// names them (a backslash the shell would drop is in the text only).
TEST(MatchCommand, ArgvAndTextOfEveryMode) {
  const struct {
    const char* what;
    engine::MatchLine line;
    Words robots;
    Words argv;
    const char* text;
  } cases[] = {
      {"plain", {5, false, "", {}}, {"a.r ", "b.r ", "c.r ", "d.r "},
       {"crobots", "-l200000", "-m05", "a.r", "b.r", "c.r", "d.r"},
       "crobots </dev/null >L 2>/dev/null -l200000 -m05 a.r b.r c.r d.r "},
      {"X mode: one match a run", {1, false, "", {}}, {"a.r ", "b.r ", "c.r ", "d.r "},
       {"crobots", "-l200000", "-m01", "a.r", "b.r", "c.r", "d.r"},
       "crobots </dev/null >L 2>/dev/null -l200000 -m01 a.r b.r c.r d.r "},
      {"Face2Face", {7, true, "", {}}, {"b.r ", "a.r "},
       {"crobots", "-l200000", "-m0007", "b.r", "a.r"},
       "crobots </dev/null >L 2>/dev/null -l200000 -m0007 b.r a.r "},
      {"extra switch", {5, false, "-g ", {}}, {"a.r ", "b.r "},
       {"crobots", "-l200000", "-m05", "-g", "a.r", "b.r"},
       "crobots </dev/null >L 2>/dev/null -l200000 -m05 -g a.r b.r "},
      {"launcher", {5, false, "", {"srun", "-n1", "--exact"}}, {"r2.r ", "r0.r ", "r3.r ", "r1.r "},
       {"srun", "-n1", "--exact", "crobots", "-l200000", "-m05", "r2.r", "r0.r", "r3.r", "r1.r"},
       "srun -n1 --exact crobots </dev/null >L 2>/dev/null -l200000 -m05 r2.r r0.r r3.r r1.r "},
      {"a name the shell unquotes", {12, false, "", {}}, {"a\\b.r ", "c.r "},
       {"crobots", "-l200000", "-m12", "ab.r", "c.r"},
       "crobots </dev/null >L 2>/dev/null -l200000 -m12 a\\b.r c.r "},
  };
  for (const auto& c : cases) {
    const engine::Command cmd = engine::match_command(c.line, c.robots);
    EXPECT_EQ(engine::argv_of(cmd), c.argv) << c.what;
    EXPECT_EQ(cmd.text, c.text) << c.what;
    EXPECT_EQ(engine::shown(cmd), cmd.text) << c.what;
    EXPECT_FALSE(cmd.compile_only) << c.what;
  }
}

// Its listing and its warnings go to the report file together.
TEST(CompileCommand, ListsOneRobotThroughTheLauncher) {
  const engine::Command plain = engine::compile_command({}, "r1.r ");
  EXPECT_EQ(engine::argv_of(plain), (Words{"crobots", "-c", "r1.r"}));
  EXPECT_EQ(plain.text, "crobots </dev/null >L 2>&1 -c r1.r ");
  EXPECT_TRUE(plain.compile_only);
  const engine::Command launched = engine::compile_command({"qzl-no-launcher", "-n1"}, "r1.r ");
  EXPECT_EQ(engine::argv_of(launched), (Words{"qzl-no-launcher", "-n1", "crobots", "-c", "r1.r"}));
  EXPECT_EQ(launched.text, "qzl-no-launcher -n1 crobots </dev/null >L 2>&1 -c r1.r ");
}

TEST(RunFailure, ShowsTheCommandLineAndWhoFailed) {
  const std::string text = "crobots </dev/null >L 2>/dev/null -l200000 -m05 a.r b.r ";
  platform::ProcStatus missing;
  missing.error = ENOENT;
  platform::ProcStatus killed;
  killed.started = true;
  killed.signal = 9;
  platform::ProcStatus failed;
  failed.started = failed.exited = true;
  failed.code = 3;
  const struct {
    platform::ProcStatus status;
    Words launcher;
    const char* cause;
  } cases[] = {
      {missing, {}, "crobots non trovato nel PATH"},
      {missing, {"srun", "-n1"}, "lanciatore srun non trovato nel PATH"},
      {missing, {"/opt/run/go"}, "lanciatore /opt/run/go non trovato"},
      {killed, {}, "crobots terminato dal segnale 9 (Killed)"},
      {failed, {"srun"}, "lanciatore srun uscito con stato 3"},
  };
  for (const auto& c : cases) {
    const Failure f = engine::run_failure(text, engine::failure_cause(c.status, c.launcher));
    EXPECT_EQ(f.message, "\nCMDLINE=" + text + "\n\nProgramma interrotto\n");
    EXPECT_EQ(f.cause, c.cause);
  }
}

TEST(Outcome, AReportPastItsBoundIsOverSize) {
  platform::ProcStatus reaped;
  reaped.started = true;
  reaped.signal = SIGXFSZ;
  EXPECT_TRUE(engine::outcome(reaped).over_size);
  reaped.signal = SIGTERM;
  EXPECT_FALSE(engine::outcome(reaped).over_size);
}

TEST(NameLimit, TheEngineHoldsThirteenCharacters) { EXPECT_EQ(engine::kNameChars, 13u); }

// A run may share the seed of one that ended in its own second or later.
TEST(Seed, FromTheClocksSecond) {
  EXPECT_TRUE(engine::may_share_seed(100, 100));
  EXPECT_TRUE(engine::may_share_seed(101, 100));
  EXPECT_FALSE(engine::may_share_seed(99, 100));
}

}  // namespace
