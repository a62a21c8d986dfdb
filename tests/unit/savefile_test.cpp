// Reading a save file back: its fields 5 on, and the type check.
#include "setup/savefile.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "setup/startup.h"
#include "unit_support.h"

namespace {

using Row = std::array<std::int32_t, 3>;

// Each test starts with an allocated table and five robots, since read_saved_rest gets the robot
// count from ts and not from the file; tests for other sizes set it again.
class SavedRest : public unit::StateTest {
 protected:
  void SetUp() override {
    unit::StateTest::SetUp();
    allocate_table();
    ts.numrob = 5;
  }
};

// Fields 5 to 7 of a five-robot tournament with two entries left.
const char* const kFields5to7 =
    "2\n0\n1\n2\n3\n4\n3\n1\n0\n"
    "10\n2\n1\n" "10\n3\n0\n" "12\n5\n2\n" "8\n0\n0\n" "0\n0\n0\n";

// The 2 announces two entries of four, 0 1 2 3 and 4 3 1 0, then come five rows of three counters,
// the done count 7 and the switch lines. Note the text values: C= keeps its line end in extcount,
// while D= loses it in fileout.
TEST_F(SavedRest, GoodFileRestoresEverything) {
  unit::MemFile f(std::string(kFields5to7) + "7\nM=50\nX\nT\nC=tally -a\nD=out.txt\n");
  Count k = read_saved_rest(f.get());
  EXPECT_EQ(k, 2u);
  EXPECT_EQ(std::vector<signed char>(ts.in.begin(), ts.in.begin() + 8),
            (std::vector<signed char>{0, 1, 2, 3, 4, 3, 1, 0}));
  EXPECT_EQ(ts.data[0], (Row{10, 2, 1}));
  EXPECT_EQ(ts.data[1], (Row{10, 3, 0}));
  EXPECT_EQ(ts.data[2], (Row{12, 5, 2}));
  EXPECT_EQ(ts.data[3], (Row{8, 0, 0}));
  EXPECT_EQ(ts.data[4], (Row{0, 0, 0}));
  EXPECT_EQ(ts.bias, 7);
  EXPECT_EQ(ts.matches, 50);
  EXPECT_EQ(ts.rep, 0);
  EXPECT_EQ(ts.log, LogMode::continued);
  EXPECT_EQ(ts.extcount, "tally -a\n");
  EXPECT_EQ(ts.fileout, "out.txt");
  EXPECT_EQ(ts.isfileout, 1);
}

TEST_F(SavedRest, FixtureFaceToFaceFile) {
  ts.f2f = 1;
  ts.numrob = 3;
  // Set beforehand to show that the read leaves extcount alone when the file brings no value for
  // it.
  ts.extcount = "mine";
  std::FILE* fp = std::fopen(QZL_FIXTURES "/unit/duel_rest.dat", "rt");
  ASSERT_NE(fp, nullptr);
  Count k = read_saved_rest(fp);
  std::fclose(fp);
  EXPECT_EQ(k, 2u);
  EXPECT_EQ(std::vector<signed char>(ts.in.begin(), ts.in.begin() + 4), (std::vector<signed char>{2, 0, 1, 2}));
  EXPECT_EQ(ts.data[0], (Row{5, 1, -1}));
  EXPECT_EQ(ts.data[2], (Row{0, 0, 0}));
  EXPECT_EQ(ts.bias, 1);
  EXPECT_EQ(ts.matches, 100);
  EXPECT_EQ(ts.extcount, "mine");
  EXPECT_EQ(ts.log, LogMode::none);
}

// The done count may be absent: the file can stop right after the score table, or go on with
// nothing but white space, and bias stays 0.
TEST_F(SavedRest, FileEndingBeforeTheDoneCountIsAccepted) {
  unit::MemFile f(kFields5to7);
  EXPECT_EQ(read_saved_rest(f.get()), 2u);
  EXPECT_EQ(ts.bias, 0);
  EXPECT_EQ(ts.data[2], (Row{12, 5, 2}));
  unit::MemFile blank(std::string(kFields5to7) + "\n \n");
  ts.bias = 0;
  EXPECT_EQ(read_saved_rest(blank.get()), 2u);
  EXPECT_EQ(ts.bias, 0);
}

// With a remaining count of 0 the score rows follow at once, and the read returns 0 and still
// takes the done count.
TEST_F(SavedRest, NoEntriesLeft) {
  unit::MemFile f("0\n" "1\n1\n0\n" "1\n0\n1\n" "1\n0\n0\n" "1\n0\n0\n" "0\n0\n0\n" "5\n");
  EXPECT_EQ(read_saved_rest(f.get()), 0u);
  EXPECT_EQ(ts.bias, 5);
}

TEST_F(SavedRest, AllCombinationsFit) {
  // Five robots allow exactly five entries of four. Entry e leaves out robot e, so the last one is
  // 0 1 2 3 and its final byte, index 19, is 3.
  std::string text = "5\n";
  for (int e = 0; e < 5; ++e)
    for (int r = 0, p = 0; r < 5; ++r)
      if (r != e) text += std::to_string(r) + "\n", ++p;
  for (int i = 0; i < 15; ++i) text += "0\n";
  unit::MemFile f(text);
  EXPECT_EQ(read_saved_rest(f.get()), 5u);
  EXPECT_EQ(ts.in[19], 3);
}

// One damaged file; f2f is 1 where the entries are to be read as pairs.
struct BadFile {
  const char* name;
  std::string text;
  char f2f = 0;
};

TEST_F(SavedRest, BadFilesAreRefused) {
  // A full score table for five robots, 5 rows of 3, put behind the damaged part so that most
  // cases do not simply run out of text.
  std::string zeros;
  for (int i = 0; i < 15; ++i) zeros += "0\n";
  // The counts are one past the limit: five robots give 5 entries of four and 10 pairs, so 6 and
  // 11 are refused. The counter 4294967296 is 2 to the 32nd, which would become 0 if cut to 32
  // bits.
  const BadFile cases[] = {
      {"remaining count larger than all combinations", "6\n" + zeros},
      {"pairs: remaining count larger than all pairs", "11\n" + zeros, 1},
      {"negative remaining count", "-1\n" + zeros},
      {"remaining count not a number", "due\n" + zeros},
      {"robot index equal to numrob", "1\n0\n1\n2\n5\n" + zeros},
      {"robot index far above numrob", "1\n0\n1\n2\n300\n" + zeros},
      {"negative robot index", "1\n0\n-1\n2\n3\n" + zeros},
      {"robot index not a number", "1\n0\n1\nx\n3\n" + zeros},
      {"entry repeating a robot", "1\n0\n1\n1\n2\n" + zeros},
      {"entry repeating its first robot last", "1\n3\n1\n2\n3\n" + zeros},
      {"pair of one robot", "1\n2\n2\n" + zeros, 1},
      {"counter not a number", "0\n" + std::string("0\n0\n0\n0\nmolti\n") + zeros},
      {"counter with text", "0\n0\n0\n12a\n" + zeros},
      {"counter beyond 32 bits", "0\n0\n0\n4294967296\n" + zeros},
      {"empty file", ""},
      {"white space only", " \n\n"},
      {"ending inside the entries", "2\n0\n1\n2\n3\n4\n"},
      {"ending inside the score table", "1\n0\n1\n2\n3\n1\n2\n3\n"},
      {"ending after the entries", "1\n0\n1\n2\n3\n"},
      {"done count not a number", "0\n" + zeros + "sette\n"},
      {"negative done count", "0\n" + zeros + "-7\n"},
  };
  for (const auto& c : cases) {
    // A refused file may leave its first fields in ts, so each case needs a new state, and with it
    // a new table before the read.
    ts = TournamentState{};
    allocate_table();
    ts.numrob = 5;
    ts.f2f = c.f2f;
    unit::MemFile f(c.text);
    auto r = unit::run_to_exit([&] { read_saved_rest(f.get()); });
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.out, "\nErrore nel file .dat\n");
  }
}

class Resume : public unit::StateTest {};

// A resumed tournament takes its settings from the save file, so switches given for this run are
// put back: mtest and rtest to 0, rep to 1, log to none. The file's first field, 0, agrees with
// f2f and lets the read go on.
TEST_F(Resume, DiscardsSwitchesAndChecksTheType) {
  ts.mtest = 1;
  ts.rtest = 1;
  ts.rep = 0;
  ts.log = LogMode::fresh;
  unit::MemFile f("0\n4\n");
  start_resume(f.get());
  EXPECT_EQ(ts.mtest, 0);
  EXPECT_EQ(ts.rtest, 0);
  EXPECT_EQ(ts.rep, 1);
  EXPECT_EQ(ts.log, LogMode::none);
}

// A first field of 2 is a readable number that fits neither type, so it gets the mismatch message
// and not the one for a damaged file.
TEST_F(Resume, TypeMismatchStops) {
  const struct {
    char f2f;
    const char* text;
  } cases[] = {{0, "1\n4\n"}, {1, "0\n4\n"}, {0, "2\n"}};
  for (const auto& c : cases) {
    ts = TournamentState{};
    ts.f2f = c.f2f;
    unit::MemFile f(c.text);
    auto r = unit::run_to_exit([&] { start_resume(f.get()); });
    EXPECT_TRUE(r.exited) << c.text;
    EXPECT_EQ(r.status, -1) << c.text;
    EXPECT_EQ(r.out, "Il torneo in corso e' di tipo diverso!\n") << c.text;
  }
}

// With no number to compare, the fault is the file's own.
TEST_F(Resume, UnreadableTypeIsASaveFileFault) {
  for (const char* text : {"", "uno\n"}) {
    ts = TournamentState{};
    unit::MemFile f(text);
    auto r = unit::run_to_exit([&] { start_resume(f.get()); });
    EXPECT_TRUE(r.exited) << text;
    EXPECT_EQ(r.out, "\nErrore nel file .dat\n") << text;
  }
}

}  // namespace
