// Option lines of the command file and of the save file.
#include "setup/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "setup/init.h"
#include "unit_support.h"

namespace {

// One row of a table: its lines are applied in order to one state, so a row with several lines
// shows whether the first wins, the last wins or they add up. expect names just the differences,
// so none in that place claims that no compared field moves.
struct OptionCase {
  std::vector<std::string> lines;
  std::function<void(TournamentState&)> before;  // switches given on the command line
  std::function<void(TournamentState&)> expect;  // changes from the state before
};

// Compares the global ts with want over a fixed list of fields. A field missing here can change
// unnoticed, so a case for an option that sets another field needs that field added.
void expect_option_fields(const TournamentState& want) {
  EXPECT_EQ(ts.limrob, want.limrob);
  EXPECT_EQ(ts.matches, want.matches);
  EXPECT_EQ(ts.rep, want.rep);
  EXPECT_EQ(ts.fileout, want.fileout);
  EXPECT_EQ(ts.isfileout, want.isfileout);
  EXPECT_EQ(ts.log, want.log);
  EXPECT_EQ(ts.ordine, want.ordine);
  EXPECT_EQ(ts.extcount, want.extcount);
  EXPECT_EQ(ts.launcher, want.launcher);
  EXPECT_EQ(ts.archive, want.archive);
  EXPECT_EQ(ts.saved_log_bytes, want.saved_log_bytes);
  EXPECT_EQ(ts.saved_archive_bytes, want.saved_archive_bytes);
}

auto none = [](TournamentState&) {};

void run_cases(const std::vector<OptionCase>& cases, void (*apply)(TournamentState&, const std::string&)) {
  for (const auto& c : cases) {
    // A clean state for each row: L=, C= and A= keep the first value given, so one left by the row
    // before would hide this row's.
    ts = TournamentState{};
    c.before(ts);
    // Copied after before has run, so that switches given on the command line count as expected
    // and need no mention in expect.
    TournamentState want = ts;
    c.expect(want);
    std::string shown;
    for (const auto& l : c.lines) {
      shown += "[" + l + "]";
      apply(ts, l);
    }
    // The checks fail inside a shared function, at the same place for every row; the trace tells
    // which lines were applied.
    SCOPED_TRACE(shown);
    expect_option_fields(want);
  }
}

class CommandOption : public unit::StateTest {};

// Repeats differ by letter. L= keeps the first value that is not 0: of 0, 3 and 5 the 0 leaves the
// limit unset, 3 sets it and 5 comes too late. M= takes the last, and M=0 after M=20 brings the
// default back. A value needs its '=' right after the letter, so M50 leaves an earlier 20 alone.
// C= keeps its line end, while D= and A= drop theirs. For E= it is etest that shuts the line out,
// even with an empty launcher.
TEST_F(CommandOption, FirstLetterDecides) {
  const std::vector<OptionCase> cases = {
      {{"X"}, none, [](TournamentState& s) { s.rep = 0; }},
      {{"Xyz"}, none, [](TournamentState& s) { s.rep = 0; }},
      {{"x\n"}, none, [](TournamentState& s) { s.rep = 0; }},
      {{"T\r\n"}, none, [](TournamentState& s) { s.log = LogMode::fresh; }},
      {{"t"}, none, [](TournamentState& s) { s.log = LogMode::fresh; }},
      {{"O"}, none, [](TournamentState& s) { s.ordine = 1; }},
      {{"ordinato"}, none, [](TournamentState& s) { s.ordine = 1; }},
      {{"L=3\n"}, none, [](TournamentState& s) { s.limrob = 3; }},
      {{"l=3"}, none, [](TournamentState& s) { s.limrob = 3; }},
      {{"L=0"}, none, none},
      {{"L=-1"}, none, [](TournamentState& s) { s.limrob = -1; }},
      {{"L=0", "L=3", "L=5"}, none, [](TournamentState& s) { s.limrob = 3; }},
      {{"L=5"}, [](TournamentState& s) { s.limrob = 2; }, none},
      {{"L"}, none, none},
      {{"L5\n"}, none, none},
      {{"M=50\n"}, none, [](TournamentState& s) { s.matches = 50; }},
      {{"m=7"}, none, [](TournamentState& s) { s.matches = 7; }},
      {{"M=0"}, none, none},
      {{"M=20", "M=0"}, none, none},
      {{"M=20", "M=30"}, none, [](TournamentState& s) { s.matches = 30; }},
      {{"M=20", "M50"}, none, [](TournamentState& s) { s.matches = 20; }},
      {{"M"}, none, none},
      {{"D=out.txt\r\n"}, none, [](TournamentState& s) { s.fileout = "out.txt"; s.isfileout = 1; }},
      {{"d=out.txt"}, none, [](TournamentState& s) { s.fileout = "out.txt"; s.isfileout = 1; }},
      {{"D=a\n", "D=b\n"}, none, [](TournamentState& s) { s.fileout = "b"; s.isfileout = 1; }},
      {{"D=x\ry\n"}, none, [](TournamentState& s) { s.fileout = "x"; s.isfileout = 1; }},
      {{"D=x\ny"}, none, [](TournamentState& s) { s.fileout = "x"; s.isfileout = 1; }},
      {{"Dfile\n"}, none, none},
      {{"D"}, none, none},
      {{"C=tally -a\n"}, none, [](TournamentState& s) { s.extcount = "tally -a\n"; }},
      {{"C=tally -a\r\n"}, none, [](TournamentState& s) { s.extcount = "tally -a\r\n"; }},
      {{"C=one\n", "C=two\n"}, none, [](TournamentState& s) { s.extcount = "one\n"; }},
      {{"C=two\n"}, [](TournamentState& s) { s.extcount = "mine"; }, none},
      {{"C"}, none, none},
      {{"Ctally"}, none, none},
      // E= lines add their words to the launcher, unless -e named one.
      {{"E=srun -n1 --exact\r\n"}, none, [](TournamentState& s) { s.launcher = {"srun", "-n1", "--exact"}; }},
      {{"e=srun\n", "E= -n1  --quiet\n"}, none, [](TournamentState& s) { s.launcher = {"srun", "-n1", "--quiet"}; }},
      {{"E=srun\n"}, [](TournamentState& s) { s.etest = 1; s.launcher = {"mine"}; }, none},
      {{"E=srun\n"}, [](TournamentState& s) { s.etest = 1; }, none},
      {{"Esrun"}, none, none},
      {{"A=arch.csv\r\n"}, none, [](TournamentState& s) { s.archive = "arch.csv"; }},
      {{"a=dati/gare, 2026.csv"}, none, [](TournamentState& s) { s.archive = "dati/gare, 2026.csv"; }},
      {{"A=one\n", "A=two\n"}, none, [](TournamentState& s) { s.archive = "one"; }},
      {{"A=two\n"}, [](TournamentState& s) { s.archive = "mine"; }, none},
      {{"A"}, none, none},
      {{"Aarch.csv"}, none, none},
      {{""}, none, none},
      {{"\n"}, none, none},
      {{" L=3"}, none, none},
      {{"Q=1"}, none, none},
      {{"#T"}, none, none},
  };
  run_cases(cases, apply_command_option);
}

class SavedOption : public unit::StateTest {};

// Letters shared with the command file can mean something else here: T continues the log instead
// of starting it afresh, and A= is the archive's length in bytes, its name being on the R= line. A
// length that is negative or has trailing characters, as -1 or 12x, leaves the field untouched. A
// C= or E= given on the command line still beats the saved one.
TEST_F(SavedOption, TContinuesTheLogAndLOHaveNoEffect) {
  const std::vector<OptionCase> cases = {
      {{"T\n"}, none, [](TournamentState& s) { s.log = LogMode::continued; }},
      {{"t"}, none, [](TournamentState& s) { s.log = LogMode::continued; }},
      // L= is the log's length here, not a limit on the robots.
      {{"L=3\n"}, none, [](TournamentState& s) { s.saved_log_bytes = 3; }},
      {{"O\n"}, none, none},
      {{"X\n"}, none, [](TournamentState& s) { s.rep = 0; }},
      {{"M=0\n"}, none, none},
      {{"M=40\n"}, none, [](TournamentState& s) { s.matches = 40; }},
      {{"M40\n"}, none, none},
      {{"D=ris.txt\n"}, none, [](TournamentState& s) { s.fileout = "ris.txt"; s.isfileout = 1; }},
      {{"C=tally\n"}, none, [](TournamentState& s) { s.extcount = "tally\n"; }},
      {{"C=tally\n"}, [](TournamentState& s) { s.extcount = "given"; }, none},
      {{"E=srun -n1\n", "E=--quiet\n"}, none, [](TournamentState& s) { s.launcher = {"srun", "-n1", "--quiet"}; }},
      {{"E=srun\n"}, [](TournamentState& s) { s.etest = 1; }, none},
      {{"17\n"}, none, none},
      {{"R=arch.csv\n"}, none, [](TournamentState& s) { s.archive = "arch.csv"; }},
      {{"A=3344\n"}, none, [](TournamentState& s) { s.saved_archive_bytes = 3344; }},
      {{"A=3344\r\n"}, none, [](TournamentState& s) { s.saved_archive_bytes = 3344; }},
      {{"A=-1\n"}, none, none},
      {{"A=12x\n"}, none, none},
      {{"A\n"}, none, none},
  };
  run_cases(cases, apply_saved_option);
}

// A whole text of option lines and the changes it makes to a default state.
struct FileCase {
  std::string text;
  std::function<void(TournamentState&)> expect;
};

class CommandOptions : public unit::StateTest {};

// The fillers place the break between two reads exactly. "D=" and 77 letters fill the 79
// characters, so Xtra would begin the second read and switch rep off if the line were not joined.
// With 76 letters the line end is the 79th character: the line is complete, and the X after it
// must stay a line of its own. In the launcher row the break falls inside the long word, 72
// letters in, so the pieces must be joined with nothing between them.
TEST_F(CommandOptions, ReadsLinesOfAtMost79Characters) {
  const std::string filler77(77, 'a');
  const std::vector<FileCase> cases = {
      {"M=50\nT\n", [](TournamentState& s) { s.matches = 50; s.log = LogMode::fresh; }},
      {"M=50\r\nX\r\n", [](TournamentState& s) { s.matches = 50; s.rep = 0; }},
      {"O", [](TournamentState& s) { s.ordine = 1; }},
      {"\n\nT\n", [](TournamentState& s) { s.log = LogMode::fresh; }},
      // 80 characters of another line: its rest is read as a line of its own.
      {"O" + std::string(78, 'o') + "Xtra\n", [](TournamentState& s) { s.ordine = 1; s.rep = 0; }},
      // A D= or C= line is read whole, however long: its rest is no line.
      {"D=" + filler77 + "Xtra\n",
       [&](TournamentState& s) { s.fileout = filler77 + "Xtra"; s.isfileout = 1; }},
      {"D=" + filler77 + "T\nO\n",
       [&](TournamentState& s) { s.fileout = filler77 + "T"; s.isfileout = 1; s.ordine = 1; }},
      {"D=" + std::string(76, 'b') + "\nX\n",
       [](TournamentState& s) { s.fileout = std::string(76, 'b'); s.isfileout = 1; s.rep = 0; }},
      {"C=" + filler77 + "Lrest\n", [&](TournamentState& s) { s.extcount = filler77 + "Lrest\n"; }},
      // A launcher line is read whole: its rest is no line of its own.
      {"E=srun " + filler77 + " Xtra -O\nT\n",
       [&](TournamentState& s) { s.launcher = {"srun", filler77, "Xtra", "-O"}; s.log = LogMode::fresh; }},
  };
  for (const auto& c : cases) {
    ts = TournamentState{};
    TournamentState want;
    c.expect(want);
    unit::MemFile f(c.text);
    read_command_options(ts, f.get());
    SCOPED_TRACE(c.text);
    expect_option_fields(want);
  }
}

// The robot count of 2 ends the list at beta.r. The M=9 behind it does not stand at the start of a
// line, so it must not act as an option, while the T on the next line must.
TEST_F(CommandOptions, RestOfTheLastRobotLineIsIgnored) {
  unit::MemFile f("2\n5\nalpha.r\nbeta.r M=9\nT\n");
  // The result is an optional failure: false means that the list was read.
  EXPECT_FALSE(read_robot_list(ts, f.get(), 0));
  read_command_options(ts, f.get());
  EXPECT_EQ(ts.matches, 100);
  EXPECT_EQ(ts.log, LogMode::fresh);
}

TEST_F(CommandOptions, FixtureCommandFile) {
  // Binary mode keeps the \r\n line ends as they are on every platform; the extcount check below
  // counts on them.
  std::FILE* fp = std::fopen(QZL_FIXTURES "/unit/options.rob", "rb");
  ASSERT_NE(fp, nullptr);
  EXPECT_FALSE(read_robot_list(ts, fp, 0));
  read_command_options(ts, fp);
  std::fclose(fp);
  EXPECT_EQ(ts.numrob, 4);
  EXPECT_EQ(ts.numinc, 10);
  EXPECT_EQ(ts.rob[3], "delta.r");
  EXPECT_EQ(ts.matches, 50);
  EXPECT_EQ(ts.log, LogMode::fresh);
  EXPECT_EQ(ts.limrob, 2);
  EXPECT_EQ(ts.fileout, "gara.txt");
  EXPECT_EQ(ts.extcount, "tallyx gara -a\r\n");
  EXPECT_EQ(ts.rep, 1);
}

}  // namespace

namespace {
class LauncherLines : public unit::StateTest {};

// The save file's E lines each fit one read of 79 characters, line end
// included (a word too long for that has a line of its own), and read back
// as the same words.
TEST_F(LauncherLines, FitOneReadAndReadBack) {
  const std::string long_word(100, 'p');
  // Each line is given without its line end. Five words of 12 characters make 2 + 5 * 12 + 4 = 66
  // characters; a sixth with its blank would make 79 and leave no room for the line end, so eleven
  // words split 5, 5 and 1. An empty launcher writes no line at all.
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> lines;
  } cases[] = {
      {{}, {}},
      {{"srun", "-n1", "--exact", "--quiet"}, {"E=srun -n1 --exact --quiet"}},
      {std::vector<std::string>(11, "--option=val"),
       {"E=--option=val --option=val --option=val --option=val --option=val",
        "E=--option=val --option=val --option=val --option=val --option=val", "E=--option=val"}},
      {{"srun", long_word, "-n1"}, {"E=srun", "E=" + long_word, "E=-n1"}},
  };
  for (const auto& c : cases) {
    ts = TournamentState{};
    ts.launcher = c.words;
    std::string want;
    for (const auto& line : c.lines) want += line + "\n";
    const std::string lines = launcher_lines(ts);
    EXPECT_EQ(lines, want);
    // E= lines add to the launcher, so without this the words read back would follow the ones
    // already there.
    ts.launcher.clear();
    unit::MemFile f(lines);
    read_command_options(ts, f.get());
    EXPECT_EQ(ts.launcher, c.words) << lines;
  }
}
}  // namespace
