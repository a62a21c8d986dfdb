// Reading a save file back: its fields 5 on, and the type check.
#include "setup/savefile.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "setup/startup.h"
#include "unit_support.h"

namespace {

using Row = std::array<std::int32_t, 3>;

// Fixture for read_saved_rest on its own: the state stands as if the fields before the fifth had
// been read. The reader takes the number of robots and the entry width from that state, not from
// the text, so a test that wants another shape changes ts before reading.
class SavedRest : public unit::StateTest {
 protected:
  void SetUp() override {
    unit::StateTest::SetUp();
    // allocate_table hands back a failure or nothing, so false means the table was had. The tests
    // then look into ts.in by index, which needs it at full size.
    ASSERT_FALSE(allocate_table(ts.in));
    // Five robots set the bounds used below: indices 0 to 4, at most 5 entries of four or 10 of
    // two, and 5 * 3 = 15 counters.
    ts.numrob = 5;
  }
};

// The count of entries left of a save file that must be accepted.
Count rest(std::FILE* fp) {
  Found<Count> k = read_saved_rest(ts, unit::held().rounds, fp);
  EXPECT_TRUE(k) << k.failure().cause;
  // ASSERT macros need a void function, so a refused file is reported by EXPECT and 0 is returned
  // instead of reading a count that is not there.
  return k ? *k : 0;
}

// Fields 5 to 7 of a five-robot tournament with two entries left.
const char* const kFields5to7 =
    "2\n0\n1\n2\n3\n4\n3\n1\n0\n"
    "10\n2\n1\n" "10\n3\n0\n" "12\n5\n2\n" "8\n0\n0\n" "0\n0\n0\n";

TEST_F(SavedRest, GoodFileRestoresEverything) {
  unit::MemFile f(std::string(kFields5to7) + "7\nM=50\nX\nT\nC=tally -a\nD=out.txt\n");
  Count k = rest(f.get());
  EXPECT_EQ(k, 2u);
  // Entries lie back to back, four robots each: the second starts at ts.in[4]. Its robots, 4 3 1
  // 0, show that an entry need not be in ascending order.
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
  // The C= value keeps its line end, while the D= value below loses it.
  EXPECT_EQ(ts.extcount, "tally -a\n");
  EXPECT_EQ(ts.fileout, "out.txt");
  EXPECT_EQ(ts.isfileout, 1);
}

TEST_F(SavedRest, FixtureFaceToFaceFile) {
  // Face2Face entries are two robots wide, so the four values checked below are two entries, 2-0
  // and 1-2.
  ts.f2f = 1;
  ts.numrob = 3;
  // Set beforehand to show that the reading leaves the counting command as it was; the same text
  // is expected at the end.
  ts.extcount = "mine";
  std::FILE* fp = std::fopen(QZL_FIXTURES "/unit/duel_rest.dat", "rt");
  ASSERT_NE(fp, nullptr);
  Count k = rest(fp);
  std::fclose(fp);
  EXPECT_EQ(k, 2u);
  EXPECT_EQ(std::vector<signed char>(ts.in.begin(), ts.in.begin() + 4), (std::vector<signed char>{2, 0, 1, 2}));
  // A negative counter is accepted: the range allowed is that of a 32-bit signed integer.
  EXPECT_EQ(ts.data[0], (Row{5, 1, -1}));
  EXPECT_EQ(ts.data[2], (Row{0, 0, 0}));
  EXPECT_EQ(ts.bias, 1);
  EXPECT_EQ(ts.matches, 100);
  EXPECT_EQ(ts.extcount, "mine");
  EXPECT_EQ(ts.log, LogMode::none);
}

TEST_F(SavedRest, FileEndingBeforeTheDoneCountIsAccepted) {
  unit::MemFile f(kFields5to7);
  EXPECT_EQ(rest(f.get()), 2u);
  EXPECT_EQ(ts.bias, 0);
  EXPECT_EQ(ts.data[2], (Row{12, 5, 2}));
  // Blank lines after the counters count as the end of the file, not as a done count that cannot
  // be read.
  unit::MemFile blank(std::string(kFields5to7) + "\n \n");
  ts.bias = 0;
  EXPECT_EQ(rest(blank.get()), 2u);
  EXPECT_EQ(ts.bias, 0);
}

TEST_F(SavedRest, NoEntriesLeft) {
  // With no entries left, the counters follow the first line directly; the 5 after the fifteen
  // counters is the done count.
  unit::MemFile f("0\n" "1\n1\n0\n" "1\n0\n1\n" "1\n0\n0\n" "1\n0\n0\n" "0\n0\n0\n" "5\n");
  EXPECT_EQ(rest(f.get()), 0u);
  EXPECT_EQ(ts.bias, 5);
}

TEST_F(SavedRest, AllCombinationsFit) {
  std::string text = "5\n";
  // Entry e is every robot but e: e = 0 gives 1 2 3 4 and e = 4 gives 0 1 2 3. The last robot of
  // the fifth entry is thus at 5 * 4 - 1 = 19 and is 3.
  for (int e = 0; e < 5; ++e)
    for (int r = 0, p = 0; r < 5; ++r)
      if (r != e) text += std::to_string(r) + "\n", ++p;
  for (int i = 0; i < 15; ++i) text += "0\n";
  unit::MemFile f(text);
  EXPECT_EQ(rest(f.get()), 5u);
  EXPECT_EQ(ts.in[19], 3);
}

// A file that must be refused. The cause starts at the colon before the line number, and f2f comes
// last with a default so that only the cases in pairs spell it out.
struct BadFile {
  std::string text;
  const char* cause;  // after "torneo.dat"
  char f2f = 0;
};

// Each fault names the line of the value that is wrong, or where one is
// missing.
TEST_F(SavedRest, BadFilesAreRefusedWithTheirLine) {
  std::string zeros;
  // Three counters for each of the five robots. Appended to a case, they leave the fault under
  // test as the first one met.
  for (int i = 0; i < 15; ++i) zeros += "0\n";
  const BadFile cases[] = {
      {"6\n" + zeros, ":1: 6 non va bene per il numero degli incontri rimasti (da 0 a 5)"},
      {"11\n" + zeros, ":1: 11 non va bene per il numero degli incontri rimasti (da 0 a 10)", 1},
      {"-1\n" + zeros, ":1: -1 non va bene per il numero degli incontri rimasti (da 0 a 5)"},
      {"due\n" + zeros, ":1: \"due\" non e' il numero degli incontri rimasti"},
      {"1\n0\n1\n2\n5\n" + zeros, ":5: 5 non va bene per un robot di un incontro (da 0 a 4)"},
      {"1\n0\n1\n2\n300\n" + zeros, ":5: 300 non va bene per un robot di un incontro (da 0 a 4)"},
      {"1\n0\n-1\n2\n3\n" + zeros, ":3: -1 non va bene per un robot di un incontro (da 0 a 4)"},
      {"1\n0\n1\nx\n3\n" + zeros, ":4: \"x\" non e' un robot di un incontro"},
      {"1\n0\n1\n1\n2\n" + zeros, ":4: il robot 1 e' due volte nello stesso incontro"},
      {"1\n3\n1\n2\n3\n" + zeros, ":5: il robot 3 e' due volte nello stesso incontro"},
      {"1\n2\n2\n" + zeros, ":3: il robot 2 e' due volte nello stesso incontro", 1},
      {"0\n0\n0\n0\n0\nmolti\n" + zeros, ":6: \"molti\" non e' un contatore dei risultati"},
      {"0\n0\n0\n12a\n" + zeros, ":4: \"12a\" non e' un contatore dei risultati"},
      {"0\n0\n0\n4294967296\n" + zeros,
       ":4: 4294967296 non va bene per un contatore dei risultati (da -2147483648 a 2147483647)"},
      {"", ":1: manca il numero degli incontri rimasti"},
      {" \n\n", ":3: manca il numero degli incontri rimasti"},
      {"2\n0\n1\n2\n3\n4\n", ":7: manca un robot di un incontro"},
      {"1\n0\n1\n2\n3\n1\n2\n3\n", ":9: manca un contatore dei risultati"},
      {"1\n0\n1\n2\n3\n", ":6: manca un contatore dei risultati"},
      {"0\n" + zeros.substr(0, zeros.size() - 1), ":16: l'ultimo contatore dei risultati e' troncato"},
      {"0\n" + zeros + "sette\n", ":17: \"sette\" non e' il numero degli incontri giocati"},
      {"0\n" + zeros + "-7\n", ":17: -7 non va bene per il numero degli incontri giocati (da 0 a 2147483647)"},
  };
  for (const auto& c : cases) {
    // A new state for each case, so that nothing a refused file had stored reaches the next one.
    // This replaces the table too, which is why it is allocated again.
    ts = TournamentState{};
    ASSERT_FALSE(allocate_table(ts.in));
    ts.dirstring = "torneo";
    ts.numrob = 5;
    ts.f2f = c.f2f;
    unit::MemFile f(c.text);
    Found<Count> k = read_saved_rest(ts, unit::held().rounds, f.get());
    ASSERT_FALSE(k) << c.text;
    EXPECT_EQ(k.failure().message, "\nErrore nel file .dat\n");
    EXPECT_EQ(k.failure().cause, "torneo.dat" + std::string(c.cause)) << c.text;
  }
}

// No table and no robot count here: start_resume needs neither, and the test that reads on
// allocates its own table.
class Resume : public unit::StateTest {};

TEST_F(Resume, DiscardsSwitchesAndChecksTheType) {
  ts.mtest = 1;
  ts.rtest = 1;
  // 0 is the switched value here; start_resume must bring it back to 1.
  ts.rep = 0;
  ts.log = LogMode::fresh;
  unit::MemFile f("0\n4\n");
  EXPECT_FALSE(start_resume(ts, unit::held().rounds, f.get()));
  EXPECT_EQ(ts.mtest, 0);
  EXPECT_EQ(ts.rtest, 0);
  EXPECT_EQ(ts.rep, 1);
  EXPECT_EQ(ts.log, LogMode::none);
}

TEST_F(Resume, TypeFaultsAreNamed) {
  // Type 0 is four robots and 1 is Face2Face. A number that differs from the type asked for, even
  // an unknown one such as 2, gets the message of a different type; a missing or unreadable one is
  // a fault of the file.
  const struct {
    char f2f;
    const char* text;
    const char* message;
    const char* cause;
  } cases[] = {
      {0, "1\n4\n", "Il torneo in corso e' di tipo diverso!\n",
       "gara.dat:1: il torneo salvato e' Face2Face, quello chiesto a quattro robot"},
      {1, "0\n4\n", "Il torneo in corso e' di tipo diverso!\n",
       "gara.dat:1: il torneo salvato e' a quattro robot, quello chiesto Face2Face"},
      {0, "2\n", "Il torneo in corso e' di tipo diverso!\n",
       "gara.dat:1: il torneo salvato e' di tipo 2, quello chiesto a quattro robot"},
      {0, "", "\nErrore nel file .dat\n", "gara.dat:1: manca il tipo del torneo"},
      {0, "uno\n", "\nErrore nel file .dat\n", "gara.dat:1: \"uno\" non e' il tipo del torneo"},
  };
  for (const auto& c : cases) {
    ts = TournamentState{};
    ts.dirstring = "gara";
    ts.f2f = c.f2f;
    unit::MemFile f(c.text);
    std::optional<Failure> fault = start_resume(ts, unit::held().rounds, f.get());
    ASSERT_TRUE(fault) << c.text;
    EXPECT_EQ(fault->message, c.message);
    EXPECT_EQ(fault->cause, c.cause);
  }
}

// The whole file: a fault of the robot list between the type and the rest
// is the save file's.
TEST_F(Resume, WholeFileReadsOnlyWhatItChecked) {
  ASSERT_FALSE(allocate_table(ts.in));
  ts.dirstring = "gara";
  std::string counters;
  // Four robots with three counters each. The number of robots comes from the file this time, so
  // ts.numrob is not set beforehand.
  for (int i = 0; i < 12; ++i) counters += "1\n";
  unit::MemFile f("0\n4\n3\na.r\nb.r\nc.r\nd.r\n0\n" + counters + "9\nM=7\n");
  Found<Count> k = read_save_file(ts, unit::held().rounds, f.get());
  ASSERT_TRUE(k) << k.failure().cause;
  EXPECT_EQ(*k, 0u);
  EXPECT_EQ(ts.numrob, 4);
  EXPECT_EQ(ts.numinc, 3);
  EXPECT_EQ(ts.bias, 9);
  EXPECT_EQ(ts.matches, 7);
  ts = TournamentState{};
  ASSERT_FALSE(allocate_table(ts.in));
  ts.dirstring = "gara";
  // Four robots are announced but two are named. The fault of the list tells how many were found
  // and gives no line number.
  unit::MemFile short_list("0\n4\n3\na.r\nb.r\n");
  k = read_save_file(ts, unit::held().rounds, short_list.get());
  ASSERT_FALSE(k);
  EXPECT_EQ(k.failure().message, "\nErrore nel file .dat\n");
  EXPECT_EQ(k.failure().cause, "gara.dat: finisce dopo 2 dei 4 robot annunciati");
}

}  // namespace
