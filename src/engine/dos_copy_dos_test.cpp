// The DOS build's engine: the copy's command line as the interpreter gets
// it, and the failure told in the DOS build's words.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

using Words = std::vector<std::string>;

TEST(DosEngine, CommandLineOfTheCopy) {
  const engine::Command match = engine::match_command({5, false, "-g ", {}}, {"a.r ", "b.r ", "c.r ", "d.r "});
  EXPECT_EQ(match.text, "c<nul>L -l200000 -m05 -g a.r b.r c.r d.r ");
  EXPECT_EQ(engine::argv_of(match), (Words{"c", "-l200000", "-m05", "-g", "a.r", "b.r", "c.r", "d.r"}));
  EXPECT_EQ(engine::match_command({3, true, "", {}}, {"b.r ", "a.r "}).text, "c<nul>L -l200000 -m0003 b.r a.r ");
  EXPECT_EQ(engine::compile_command({}, "a.r ").text, "c<nul>L -c a.r ");
}

// The interpreter takes 123 characters at most; a longer line is told by its length.
TEST(DosEngine, FailureByTheLineLength) {
  const std::string cause = "l'interprete dei comandi (COMSPEC) non ha avviato crobots.exe";
  EXPECT_EQ(engine::failure_cause(platform::ProcStatus{}, {}), cause);
  const Failure fits = engine::run_failure(std::string(123, 'x'), cause);
  EXPECT_EQ(fits.message, "\nErrore DOS nell'esecuzione di crobots.exe\nProgramma interrotto\n");
  EXPECT_EQ(fits.cause, cause);
  EXPECT_EQ(engine::run_failure(std::string(124, 'x'), cause).message,
            "\nErrore DOS: riga di comando troppo lunga: 124 caratteri\n"
            "Ridurre la lunghezza dei path dei robot (max CMDLINE = 123 caratteri)\n");
}

// The interpreter's own status is all there is: a run it started was played.
TEST(DosEngine, EveryStartedRunCountsAsPlayed) {
  platform::ProcStatus reaped;
  reaped.started = reaped.exited = true;
  reaped.code = 1;
  EXPECT_TRUE(engine::outcome(reaped).ok());
  EXPECT_FALSE(engine::outcome(platform::ProcStatus{}).started);
  EXPECT_EQ(engine::kNameChars, SIZE_MAX);
}

}  // namespace
