// Command words, switches, getval, the help in quiet mode and the input errors.
#include "setup/cmdline.h"
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "unit_support.h"

namespace {

using unit::Argv;

// One text handed to getval and the number it must give back. Results beyond the range of Int are
// written in the table as the wrapped value.
struct GetvalCase {
  const char* text;
  Int value;
};

// The rows fix these rules: reading starts after the first '=', blanks are skipped, one sign may
// follow and must touch its digits ("m=- 5" gives 0), and the first other character ends the
// number. Without '=' or without digits the result is 0. Larger numbers wrap modulo 2^32 and are
// not clamped: 4294967301 - 4294967296 = 5, and 3000000000 - 4294967296 = -1294967296.
TEST(Getval, ReadsTheNumberAfterTheFirstEquals) {
  const GetvalCase cases[] = {
      {"m=12", 12},
      {"m=-7", -7},
      {"m=+7", 7},
      {"m=  42", 42},
      {"m=\t 5", 5},
      {"m=abc", 0},
      {"m=", 0},
      {"m12", 0},
      {"", 0},
      {"m=12abc", 12},
      {"wins=4,", 4},
      {"a=1=2", 1},
      {"=5", 5},
      {"m=-", 0},
      {"m=- 5", 0},
      {"m=007", 7},
      {"m=2147483647", INT_MAX},
      {"m=2147483648", INT_MIN},
      {"m=-2147483648", INT_MIN},
      {"m=4294967301", 5},
      {"m=3000000000", -1294967296},
  };
  for (const auto& c : cases) EXPECT_EQ(getval(c.text), c.value) << "text '" << c.text << "'";
}

// args holds what follows the program name, so args[0] is what command_word finds in argv[1].
struct WordCase {
  std::vector<std::string> args;
  const char* word;  // nullptr: not a command word
};

// Only the first argument counts, so "torneo save" is no command, and case and length must match
// exactly. The word typed for an update is "agg", but what comes back is "aggiorna"; the long form
// typed by the user is not a command.
TEST(CommandWord, OnlyTheExactLowerCaseWordsAreCommands) {
  const WordCase cases[] = {
      {{}, nullptr},
      {{"save"}, "save"},
      {{"quit"}, "quit"},
      {{"agg"}, "aggiorna"},
      {{"agg", "torneo"}, "aggiorna"},
      {{"save", "torneo"}, "save"},
      {{"SAVE"}, nullptr},
      {{"Quit"}, nullptr},
      {{"aggiorna"}, nullptr},
      {{"saves"}, nullptr},
      {{"-save"}, nullptr},
      {{"torneo", "save"}, nullptr},
  };
  for (const auto& c : cases) {
    Argv a(c.args);
    const char* got = command_word(a.argc(), a.argv());
    // The row without arguments has no args[0] to read, so it gets a label of its own.
    std::string shown = c.args.empty() ? "(none)" : c.args[0];
    // A null result is checked as a pointer; a word is compared as text, because the returned
    // pointer need not be the one in the table.
    if (c.word == nullptr) {
      EXPECT_EQ(got, nullptr) << shown;
    } else {
      ASSERT_NE(got, nullptr) << shown;
      EXPECT_STREQ(got, c.word) << shown;
    }
  }
}

// expect writes the wanted changes into a fresh state. A row therefore lists only what its
// arguments change, and the other compared fields must keep their initial values.
struct ArgCase {
  std::vector<std::string> args;
  std::function<void(TournamentState&)> expect;  // changes from the initial state
};

// Compares the global ts with want field by field. A switch that sets a new field needs a line
// here, or the table below cannot notice a wrong value in it.
void expect_same_switch_fields(const TournamentState& want, const std::string& shown) {
  SCOPED_TRACE(shown);
  EXPECT_EQ(ts.f2f, want.f2f);
  EXPECT_EQ(ts.rtest, want.rtest);
  // Row 0 is the one that -r fills, so the other robot rows are not compared.
  EXPECT_EQ(ts.rob[0], want.rob[0]);
  EXPECT_EQ(ts.mtest, want.mtest);
  EXPECT_EQ(ts.mnuminc, want.mnuminc);
  EXPECT_EQ(ts.ordine, want.ordine);
  EXPECT_EQ(ts.rep, want.rep);
  EXPECT_EQ(ts.log, want.log);
  EXPECT_EQ(ts.limrob, want.limrob);
  EXPECT_EQ(ts.quiet, want.quiet);
  EXPECT_EQ(ts.launcher, want.launcher);
  EXPECT_EQ(ts.etest, want.etest);
  EXPECT_EQ(ts.win, want.win);
  EXPECT_EQ(ts.pari, want.pari);
  EXPECT_EQ(ts.outstring, want.outstring);
  EXPECT_EQ(ts.extcount, want.extcount);
  EXPECT_EQ(ts.robstring, want.robstring);
  EXPECT_EQ(ts.archive, want.archive);
}

class ApplyArguments : public unit::StateTest {};

// The letter after '-' decides, in either case, so "-quiet" acts as "-q". A text switch takes
// everything from its fourth character on: "-dxfinale" and "-d=finale" both give "finale". A
// numeric switch with '=' is applied even when no number follows, so "-w=abc" sets win to 0 while
// "-w" leaves it alone. -m also sets mtest, whatever its number, and when an argument is repeated
// the last one wins.
TEST_F(ApplyArguments, EachArgumentSetsItsField) {
  const ArgCase cases[] = {
      {{}, [](TournamentState&) {}},
      {{"-q"}, [](TournamentState& s) { s.quiet = 1; }},
      {{"-Q"}, [](TournamentState& s) { s.quiet = 1; }},
      {{"-quiet"}, [](TournamentState& s) { s.quiet = 1; }},
      {{"-f"}, [](TournamentState& s) { s.f2f = 1; }},
      {{"-F"}, [](TournamentState& s) { s.f2f = 1; }},
      {{"-fast"}, [](TournamentState& s) { s.f2f = 1; }},
      {{"-o"}, [](TournamentState& s) { s.ordine = 1; }},
      {{"-x"}, [](TournamentState& s) { s.rep = 0; }},
      {{"-t"}, [](TournamentState& s) { s.log = LogMode::fresh; }},
      {{"-l=5"}, [](TournamentState& s) { s.limrob = 5; }},
      {{"-L=-1"}, [](TournamentState& s) { s.limrob = -1; }},
      {{"-w=5"}, [](TournamentState& s) { s.win = 5; }},
      {{"-w=0"}, [](TournamentState& s) { s.win = 0; }},
      {{"-w=abc"}, [](TournamentState& s) { s.win = 0; }},
      {{"-p=2"}, [](TournamentState& s) { s.pari = 2; }},
      {{"-m=7"}, [](TournamentState& s) { s.mnuminc = 7; s.mtest = 1; }},
      {{"-m=-3"}, [](TournamentState& s) { s.mnuminc = -3; s.mtest = 1; }},
      {{"-d=a", "-d=b"}, [](TournamentState& s) { s.outstring = "b"; }},
      {{"-dxfinale"}, [](TournamentState& s) { s.outstring = "finale"; }},
      {{"-d=finale"}, [](TournamentState& s) { s.outstring = "finale"; }},
      {{"uno.rob", "due.rob"}, [](TournamentState& s) { s.robstring = "due.rob"; }},
      {{"finale", "-q"}, [](TournamentState& s) { s.robstring = "finale"; s.quiet = 1; }},
      {{"-r=x.r"}, [](TournamentState& s) { s.rob[0] = "x.r"; s.rtest = 1; }},
      {{"-R=robots/x.r"}, [](TournamentState& s) { s.rob[0] = "robots/x.r"; s.rtest = 1; }},
      {{"-c=tallyx torneo -a"}, [](TournamentState& s) { s.extcount = "tallyx torneo -a"; }},
      {{"-c=one", "-c=two"}, [](TournamentState& s) { s.extcount = "two"; }},
      // The launcher's words, split at blanks; "-e=" alone names none.
      {{"-e=srun  -n1\t--exact "}, [](TournamentState& s) { s.launcher = {"srun", "-n1", "--exact"}; s.etest = 1; }},
      {{"-E=a b", "-e=c"}, [](TournamentState& s) { s.launcher = {"c"}; s.etest = 1; }},
      {{"-e="}, [](TournamentState& s) { s.etest = 1; }},
      {{"-e"}, [](TournamentState&) {}},
      {{"-a=arch.csv"}, [](TournamentState& s) { s.archive = "arch.csv"; }},
      {{"-A=dati/tutte le gare.csv"}, [](TournamentState& s) { s.archive = "dati/tutte le gare.csv"; }},
      // A numeric switch without '=' is ignored.
      {{"-m"}, [](TournamentState&) {}},
      {{"-m5"}, [](TournamentState&) {}},
      {{"-l3"}, [](TournamentState&) {}},
      {{"-w"}, [](TournamentState&) {}},
      {{"-p7"}, [](TournamentState&) {}},
      // A text switch shorter than three characters is ignored.
      {{"-d"}, [](TournamentState&) {}},
      {{"-r"}, [](TournamentState&) {}},
      {{"-c"}, [](TournamentState&) {}},
      {{"-a"}, [](TournamentState&) {}},
      // A lone '-' and unknown letters.
      {{"-"}, [](TournamentState&) {}},
      {{"-z"}, [](TournamentState&) {}},
      {{"-?"}, [](TournamentState&) {}},
      {{"-help"}, [](TournamentState&) {}},
      // '?' is a command file name, which then shows the help.
      {{"?"}, [](TournamentState& s) { s.robstring = "?"; }},
      {{"SAVE"}, [](TournamentState& s) { s.robstring = "SAVE"; }},
  };
  for (const auto& c : cases) {
    // The rows share the global ts, so it is reset each time; otherwise the quiet = 1 left by "-q"
    // would make the "-f" row fail.
    ts = TournamentState{};
    TournamentState want;
    c.expect(want);
    Argv a(c.args);
    apply_arguments(ts, a.argc(), a.argv());
    std::string shown;
    // The quotes keep blanks inside an argument visible in the trace, as in the launcher rows.
    for (const auto& s : c.args) shown += "'" + s + "' ";
    expect_same_switch_fields(want, shown.empty() ? "(no arguments)" : shown);
  }
}

class Fatal : public unit::StateTest {};

// Only 0 and 1 have messages of their own; other values, negative ones included, fall to the robot
// message. The process status is -1 in each row and does not follow the input status.
TEST_F(Fatal, ErroreMessageByStatus) {
  const std::pair<int, const char*> cases[] = {
      {0, "\nErrore nel file .rob\n"},
      {1, "\nErrore nel file .dat\n"},
      {2, "\nErrore nella compilazione di un robot\n"},
      {7, "\nErrore nella compilazione di un robot\n"},
      {-1, "\nErrore nella compilazione di un robot\n"},
  };
  for (const auto& [status, message] : cases) {
    // input_failure only builds the Failure; exit_on_failure is what prints it and leaves.
    auto r = unit::run_to_exit([&] { exit_on_failure(input_failure(status)); });
    EXPECT_TRUE(r.exited) << status;
    EXPECT_EQ(r.status, -1) << status;
    EXPECT_EQ(r.out, message) << status;
  }
}

// With help_asked false, quiet mode replaces the pages with the one-line hint, which show_help
// hands back as a failure without leaving by itself.
TEST_F(Fatal, HelpInQuietModeIsOneLineAndExits) {
  ts.quiet = 1;
  auto r = unit::run_to_exit([] {
    const Shown shown = show_help(ts, false);
    // Both ways out end the run, so r.exited alone does not tell them apart; the status -1 and the
    // exact text show that the failure was taken.
    if (shown.failure) exit_on_failure(*shown.failure);
    platform::quit_process(shown.status);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.out, "Errore - digitare qzl ? per ottenere l'aiuto\n");
}

}  // namespace
