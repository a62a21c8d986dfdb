// The robot list of a command file or of a save file header.
#include "setup/init.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "unit_support.h"

namespace {

// Names run from r0.r to r(n-1).r, so the name found in a row tells which line of the list it came
// from.
std::string robots(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "r" + std::to_string(i) + ".r\n";
  return text;
}

class RobotList : public unit::StateTest {};

// The list uses CRLF line ends, and no '\r' may remain in a path. The option line after the third
// path is not part of the list.
TEST_F(RobotList, ReadsCountsAndPaths) {
  TournamentState s;
  unit::MemFile f("3\r\n5\r\nrobots/alpha.r\r\nbeta.r\r\n/gare/gamma.pr\r\nM=9\r\n");
  // An empty optional means success, so EXPECT_FALSE here asks for no fault.
  EXPECT_FALSE(read_robot_list(s, f.get(), 0));
  EXPECT_EQ(s.numrob, 3);
  EXPECT_EQ(s.numinc, 5);
  EXPECT_EQ(s.rob[0], "robots/alpha.r");
  EXPECT_EQ(s.rob[1], "beta.r");
  EXPECT_EQ(s.rob[2], "/gare/gamma.pr");
}

// The file's own match count must still be consumed, or "5" would become the first robot.
TEST_F(RobotList, MatchSwitchReplacesTheCount) {
  TournamentState s;
  s.mtest = 1;
  s.mnuminc = 7;
  unit::MemFile f("2 5 a.r b.r");
  EXPECT_FALSE(read_robot_list(s, f.get(), 0));
  EXPECT_EQ(s.numinc, 7);
  EXPECT_EQ(s.numrob, 2);
  // Even a count of 0 in the file is replaced.
  s = TournamentState{};
  s.mtest = 1;
  s.mnuminc = 3;
  unit::MemFile zero("2 0 a.r b.r");
  EXPECT_FALSE(read_robot_list(s, zero.get(), 0));
  EXPECT_EQ(s.numinc, 3);
  // Shows that the replaced 0 was stepped over as well: the second path is in row 1.
  EXPECT_EQ(s.rob[1], "b.r");
}

// The file announces 3 robots, but numrob counts the -r robot too, giving 4, and each path lands
// one row later than its place in the file.
TEST_F(RobotList, ExtraRobotShiftsTheRows) {
  TournamentState s;
  s.rtest = 1;
  s.rob[0] = "x.r";
  unit::MemFile f("3\n5\na.r\nb.r\nc.r\n");
  EXPECT_FALSE(read_robot_list(s, f.get(), 0));
  EXPECT_EQ(s.numrob, 4);
  EXPECT_EQ(s.rob[0], "x.r");
  EXPECT_EQ(s.rob[1], "a.r");
  EXPECT_EQ(s.rob[2], "b.r");
  EXPECT_EQ(s.rob[3], "c.r");
}

// The limit of 25 is on the rows in all: 25 from the file, or 24 plus the -r robot. In the second
// case the last row, 24, holds r23.r because of the shift by one.
TEST_F(RobotList, TwentyFiveRowsFit) {
  TournamentState s;
  {
    unit::MemFile f("25\n1\n" + robots(25));
    EXPECT_FALSE(read_robot_list(s, f.get(), 0));
    EXPECT_EQ(s.numrob, 25);
    EXPECT_EQ(s.rob[24], "r24.r");
  }
  s = TournamentState{};
  s.rtest = 1;
  s.rob[0] = "x.r";
  unit::MemFile f("24\n1\n" + robots(24));
  EXPECT_FALSE(read_robot_list(s, f.get(), 0));
  EXPECT_EQ(s.numrob, 25);
  EXPECT_EQ(s.rob[24], "r23.r");
}

// cause leaves out the file name because each row is run as a command file and as a save file.
// before sets up the switches a row needs.
struct BadList {
  const char* text;
  const char* cause;  // after the name of the file read
  std::function<void(TournamentState&)> before;
};

// Each fault names the file and, where a word was read, its line.
TEST_F(RobotList, FaultsCarryTheMessageOfTheirSourceAndTheirPlace) {
  TournamentState s;
  auto none = [](TournamentState&) {};
  // The range in the text follows the free rows: 1 to 25, or 1 to 24 with the -r robot. That robot
  // is not counted as read either: with rtest = 1 and one path, the loop stops at i = 2 and
  // reports 2 - 1 = 1 of 2. The rows announcing too many robots list no paths, as the count is
  // refused before any path is read.
  const BadList cases[] = {
      {"", ": manca il numero dei robot (da 1 a 25)", none},
      {"0\n5\na.r\n", ":1: 0 non va bene come numero dei robot (da 1 a 25)", none},
      {"due\n5\na.r\nb.r\n", ":1: \"due\" non e' il numero dei robot (da 1 a 25)", none},
      {"2x\n5\na.r\nb.r\n", ":1: \"2x\" non e' il numero dei robot (da 1 a 25)", none},
      {"\n\n-2\n5\na.r\nb.r\n", ":3: -2 non va bene come numero dei robot (da 1 a 25)", none},
      {"2\n", ": manca il numero delle partite per incontro (almeno 1)", none},
      {"2\n0\na.r\nb.r\n", ":2: 0 non va bene come numero delle partite per incontro (almeno 1)", none},
      {"2 cinque\na.r\nb.r\n", ":1: \"cinque\" non e' il numero delle partite per incontro (almeno 1)", none},
      {"2\n-3\na.r\nb.r\n", ":2: -3 non va bene come numero delle partite per incontro (almeno 1)", none},
      {"3\n5\na.r\nb.r\n", ": finisce dopo 2 dei 3 robot annunciati", none},
      {"2\n5\na.r\n", ": finisce dopo 1 dei 2 robot annunciati",
       [](TournamentState& t) { t.rtest = 1; t.rob[0] = "x.r"; }},
      {"26\n1\n", ":1: 26 non va bene come numero dei robot (da 1 a 25)", none},
      {"25\n1\n", ":1: 25 non va bene come numero dei robot (da 1 a 24)",
       [](TournamentState& t) { t.rtest = 1; t.rob[0] = "x.r"; }},
  };
  for (int status : {0, 1}) {
    const char* message = status == 0 ? "\nErrore nel file .rob\n" : "\nErrore nel file .dat\n";
    const char* file = status == 0 ? "gara.rob" : "gara.dat";
    for (const auto& c : cases) {
      // The reset has to come before c.before, which would otherwise lose its rtest and its robot.
      s = TournamentState{};
      s.robstring = "gara.rob";
      s.dirstring = "gara";
      c.before(s);
      unit::MemFile f(c.text);
      std::optional<Failure> fault = read_robot_list(s, f.get(), status);
      // ASSERT and not EXPECT, since the next lines look inside the fault.
      ASSERT_TRUE(fault) << c.text;
      EXPECT_EQ(fault->message, message);
      EXPECT_EQ(fault->cause, file + std::string(c.cause));
    }
  }
  // -m replaces the count, and a refused one is named as the switch.
  for (int matches : {0, -3}) {
    // The file's 5 would be accepted, so the refusal shows that the range check is made on the
    // switch's number. The cause then names no file or line.
    s = TournamentState{};
    s.mtest = 1;
    s.mnuminc = matches;
    unit::MemFile f("2\n5\na.r\nb.r\n");
    std::optional<Failure> fault = read_robot_list(s, f.get(), 0);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->cause,
              "-m=" + std::to_string(matches) + ": non va bene come numero delle partite per incontro (almeno 1)");
  }
}

// A fault of the list or of the directory is handed back before the
// options are read, and a fault of the list before anything is made.
TEST_F(RobotList, InitHandsItsFaultsBackAndReadsNoFurther) {
  // init works with names relative to the current directory, so the test moves into a scratch one.
  unit::ScratchDir start;
  unit::InDir here(start.path());
  ts.robstring = "gara.rob";
  ts.dirstring = "gara";
  // Kept to show at the end that the line M=7 was not applied.
  const Int matches = ts.matches;
  {
    unit::MemFile f("2\n5\na.r\n");
    std::optional<Failure> fault = init(ts, f.get());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, "\nErrore nel file .rob\n");
    EXPECT_EQ(fault->cause, "gara.rob: finisce dopo 1 dei 2 robot annunciati");
    // The short list makes init return before build_tournament_dir is called, so nothing has been
    // created.
    EXPECT_FALSE(std::filesystem::exists("gara.lck"));
  }
  // A plain file now holds the name the tournament directory needs, so a good list is followed by
  // a fault of the directory.
  start.file("gara", "");
  unit::MemFile f("2\n5\na.r\nb.r\nM=7\n");
  std::optional<Failure> fault = init(ts, f.get());
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->cause, "gara: c'e' gia' un file con questo nome, resta com'e'");
  // Unchanged, because init returned before read_command_options could reach M=7.
  EXPECT_EQ(ts.matches, matches);
}

}  // namespace
