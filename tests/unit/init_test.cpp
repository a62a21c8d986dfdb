// The robot list of a command file or of a save file header.
#include "setup/init.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "unit_support.h"

namespace {

// Robot i is named after its place in the list, so a row shows which one it holds: robots(2) gives
// r0.r and r1.r.
std::string robots(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "r" + std::to_string(i) + ".r\n";
  return text;
}

class RobotList : public unit::StateTest {};

TEST_F(RobotList, ReadsCountsAndPaths) {
  // Carriage returns must not end up in the paths, and the M=9 line after the third path is not a
  // robot: the count of 3 ends the list.
  unit::MemFile f("3\r\n5\r\nrobots/alpha.r\r\nbeta.r\r\n/gare/gamma.pr\r\nM=9\r\n");
  read_robot_list(f.get(), 0);
  EXPECT_EQ(ts.numrob, 3);
  EXPECT_EQ(ts.numinc, 5);
  EXPECT_EQ(ts.rob[0], "robots/alpha.r");
  EXPECT_EQ(ts.rob[1], "beta.r");
  EXPECT_EQ(ts.rob[2], "/gare/gamma.pr");
}

TEST_F(RobotList, MatchSwitchReplacesTheCount) {
  ts.mtest = 1;
  ts.mnuminc = 7;
  // The 5 is still read, then dropped in favour of 7; left unread, it would be taken for the first
  // robot. Blanks separate the fields as well as line ends do.
  unit::MemFile f("2 5 a.r b.r");
  read_robot_list(f.get(), 0);
  EXPECT_EQ(ts.numinc, 7);
  EXPECT_EQ(ts.numrob, 2);
  // Even a count of 0 in the file is replaced.
  ts = TournamentState{};
  ts.mtest = 1;
  ts.mnuminc = 3;
  unit::MemFile zero("2 0 a.r b.r");
  read_robot_list(zero.get(), 0);
  EXPECT_EQ(ts.numinc, 3);
  EXPECT_EQ(ts.rob[1], "b.r");
}

// With rtest set, row 0 is filled before the call and the file's robots start at row 1, so its
// count of 3 gives numrob 4.
TEST_F(RobotList, ExtraRobotShiftsTheRows) {
  ts.rtest = 1;
  ts.rob[0] = "x.r";
  unit::MemFile f("3\n5\na.r\nb.r\nc.r\n");
  read_robot_list(f.get(), 0);
  EXPECT_EQ(ts.numrob, 4);
  EXPECT_EQ(ts.rob[0], "x.r");
  EXPECT_EQ(ts.rob[1], "a.r");
  EXPECT_EQ(ts.rob[2], "b.r");
  EXPECT_EQ(ts.rob[3], "c.r");
}

TEST_F(RobotList, TwentyFiveRowsFit) {
  {
    unit::MemFile f("25\n1\n" + robots(25));
    read_robot_list(f.get(), 0);
    EXPECT_EQ(ts.numrob, 25);
    EXPECT_EQ(ts.rob[24], "r24.r");
  }
  // The extra robot takes one of the 25 rows: 24 from the file plus x.r fill them, and r23.r, the
  // file's last, lands in row 24.
  ts = TournamentState{};
  ts.rtest = 1;
  ts.rob[0] = "x.r";
  unit::MemFile f("24\n1\n" + robots(24));
  read_robot_list(f.get(), 0);
  EXPECT_EQ(ts.numrob, 25);
  EXPECT_EQ(ts.rob[24], "r23.r");
}

// One faulty list; before sets the switches on a fresh state ahead of the read.
struct BadList {
  const char* name;
  std::string text;
  std::function<void(TournamentState&)> before;
};

TEST_F(RobotList, FaultsEndWithTheMessageOfTheirSource) {
  auto none = [](TournamentState&) {};
  const BadList cases[] = {
      {"empty file", "", none},
      {"robot count 0", "0\n5\na.r\n", none},
      {"robot count not a number", "due\n5\na.r\nb.r\n", none},
      {"robot count with text", "2x\n5\na.r\nb.r\n", none},
      {"negative robot count", "-2\n5\na.r\nb.r\n", none},
      {"match count missing", "2\n", none},
      {"match count 0", "2\n0\na.r\nb.r\n", none},
      {"match count not a number", "2\ncinque\na.r\nb.r\n", none},
      {"negative match count", "2\n-3\na.r\nb.r\n", none},
      {"-m=0", "2\n5\na.r\nb.r\n", [](TournamentState& s) { s.mtest = 1; s.mnuminc = 0; }},
      {"-m=-3", "2\n5\na.r\nb.r\n", [](TournamentState& s) { s.mtest = 1; s.mnuminc = -3; }},
      {"robot list too short", "3\n5\na.r\nb.r\n", none},
      {"robot list too short with -r", "2\n5\na.r\n",
       [](TournamentState& s) { s.rtest = 1; s.rob[0] = "x.r"; }},
      {"26 robots", "26\n1\n" + robots(26), none},
      {"25 robots and -r", "25\n1\n" + robots(25),
       [](TournamentState& s) { s.rtest = 1; s.rob[0] = "x.r"; }},
  };
  // The second argument picks the message: 0 names the .rob file, 1 the .dat file. Each fault must
  // stop the read under both.
  for (int status : {0, 1}) {
    const char* message = status == 0 ? "\nErrore nel file .rob\n" : "\nErrore nel file .dat\n";
    for (const auto& c : cases) {
      ts = TournamentState{};
      c.before(ts);
      unit::MemFile f(c.text);
      auto r = unit::run_to_exit([&] { read_robot_list(f.get(), status); });
      SCOPED_TRACE(std::string(c.name) + ", status " + std::to_string(status));
      EXPECT_TRUE(r.exited);
      EXPECT_EQ(r.status, -1);
      EXPECT_EQ(r.out, message);
    }
  }
}

}  // namespace
