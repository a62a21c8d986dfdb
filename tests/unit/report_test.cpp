// The report parsers: compile check, result block and counting.
#include "results/report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "unit_support.h"

namespace {

ReportTail words(std::vector<std::string> w) { return ReportTail{std::move(w)}; }
// The entry being played.
const signed char* current() { return &ts.in[static_cast<std::size_t>(ts.c) * entry_width()]; }

// The order of the letters does not count, so "cba.r" and "r.cba" pass for "abc.r ", and neither
// does a tail such as ":" or "=1". A missing letter ("abc."), a foreign one ("xabc.r") or a
// repeated one ("abc.rr") fails.
TEST(NameMatches, CharacterSetOfTheEngineName) {
  const struct {
    const char* word;
    bool ok;
  } cases[] = {
      {"abc.r", true}, {"cba.r", true}, {"abc.r:", true}, {"r.cba", true}, {"abc.r=1", true},
      {"abc.rr", false}, {"ab", false}, {"", false}, {"abc.", false}, {"xabc.r", false}, {"abc.rab", false},
  };
  for (const auto& c : cases) EXPECT_EQ(name_matches(c.word, "abc.r "), c.ok) << c.word;
}

// A group is four words: position, name, wins and ties. Four groups need 16 words and a duel 8,
// taken from the end of the report, so words in front do no harm while a block one word short is
// refused.
TEST(ResultBlock, NeedsEveryGroupWithItsCountedWords) {
  const std::vector<std::string> four = {"1:", "a.r", "wins=1", "ties=0", "2:", "b.r", "wins=0", "ties=0",
                                         "3:", "c.r", "wins=0", "ties=1", "4:", "d.r", "wins=2", "ties=0"};
  EXPECT_TRUE(result_block_ok(words(four), 4));
  std::vector<std::string> longer = {"match", "1", "over"};
  longer.insert(longer.end(), four.begin(), four.end());
  EXPECT_TRUE(result_block_ok(words(longer), 4));
  EXPECT_FALSE(result_block_ok(words({four.begin() + 1, four.end()}), 4));
  EXPECT_FALSE(result_block_ok(words({}), 4));
  // Each counted word in turn without its '='.
  for (std::size_t i = 2; i < four.size(); i += (i % 4 == 2) ? 1 : 3) {
    // i takes the values 2, 3, 6, 7, 10, 11, 14 and 15, the wins and ties words of the four
    // groups: one step from wins to ties, three from ties to the next wins.
    auto bad = four;
    bad[i] = "12";
    EXPECT_FALSE(result_block_ok(words(bad), 4)) << "word " << i;
  }
  // Name and leading words are not looked at here.
  auto names = four;
  names[0] = names[1] = "x";
  EXPECT_TRUE(result_block_ok(words(names), 4));

  const std::vector<std::string> two = {"1:", "a.r", "wins=1", "ties=0", "2:", "b.r", "wins=0", "ties=0"};
  EXPECT_TRUE(result_block_ok(words(two), 2));
  EXPECT_FALSE(result_block_ok(words({two.begin() + 1, two.end()}), 2));
  auto bad_duel = two;
  bad_duel[7] = "ties";
  EXPECT_FALSE(result_block_ok(words(bad_duel), 2));
}

class Counting : public unit::StateTest {};

TEST_F(Counting, FourGroupsGoToTheEntryInTableOrder) {
  ts.numrob = 6;
  ts.numinc = 5;
  ts.in = {0, 1, 2, 3, 5, 0, 4, 2};
  // Entry 1 is the second group of four in ts.in: robots 5, 0, 4 and 2.
  ts.c = 1;
  // Counting adds to what is there: 10, 1, 1 plus 5 matches, 2 wins and 1 tie gives 15, 3, 2.
  ts.data[5] = {10, 1, 1};
  // Numbers are read as far as they go: "4," gives 4, "0x" gives 0, "+3" gives 3, and "abc" or
  // nothing after the '=' gives 0.
  count_results(words({"before", "1:", "e.r", "wins=2", "ties=1", "2:", "a.r", "wins=-1", "ties=",
                       "3:", "d.r", "wins=4,", "ties=0x", "4:", "c.r", "wins=abc", "ties=+3"}),
                current(), 4);
  EXPECT_EQ(ts.data[5], (std::array<std::int32_t, 3>{15, 3, 2}));
  EXPECT_EQ(ts.data[0], (std::array<std::int32_t, 3>{5, -1, 0}));
  EXPECT_EQ(ts.data[4], (std::array<std::int32_t, 3>{5, 4, 0}));
  EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{5, 0, 3}));
  EXPECT_EQ(ts.data[1], (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(ts.data[3], (std::array<std::int32_t, 3>{0, 0, 0}));
}

// In a duel an entry is two bytes wide, so entry 1 starts at byte 2 and holds robots 7 and 2; the
// 0 and 1 before it belong to entry 0 and get no points.
TEST_F(Counting, DuelOfRobotsSevenAndTwo) {
  ts.f2f = 1;
  ts.numrob = 8;
  ts.numinc = 5;
  ts.in = {0, 1, 7, 2};
  ts.c = 1;
  count_results(words({"1:", "h.r", "wins=3", "ties=1", "2:", "c.r", "wins=1", "ties=1"}), current(), 2);
  EXPECT_EQ(ts.data[7], (std::array<std::int32_t, 3>{5, 3, 1}));
  EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{5, 1, 1}));
  EXPECT_EQ(ts.data[0], (std::array<std::int32_t, 3>{0, 0, 0}));
}

// analisi and analisif2f read "L" in the current directory and leave
// through the abort exit, which steps up one directory.
class Parsers : public unit::StateTest {
 protected:
  unit::ScratchDir dir;
  // The working directory before the test, restored by TearDown because the parsers' abort exit
  // changes it for the whole process.
  std::string home;

  void SetUp() override {
    unit::StateTest::SetUp();
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    home = cwd;
    // The test runs one level down, so the abort exit's step up ends in the scratch directory and
    // not outside it.
    ASSERT_EQ(::mkdir((dir.path() + "/torneo").c_str(), 0755), 0);
    ASSERT_EQ(::chdir((dir.path() + "/torneo").c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(::chdir(home.c_str()), 0);
    unit::StateTest::TearDown();
  }
  void report(const std::string& text) { dir.file("torneo/L", text); }
};

const char* const kCompile = "\n\nErrore nella compilazione di un robot!\n";

// Entry {3, 1, 0, 2} expects d.r, b.r, a.r and c.r in that order. The report has no final newline
// and puts a colon after c.r, and both must be accepted; the first column is numinc, 2.
TEST_F(Parsers, FourRobotReportIsCounted) {
  ts.numrob = 4;
  ts.numinc = 2;
  ts.in = {3, 1, 0, 2};
  ts.srob = {"a.r ", "b.r ", "c.r ", "d.r "};
  report("match 1\n1: d.r wins=1 ties=0\n2: b.r wins=0 ties=1\n3: a.r wins=1 ties=1\n4: c.r: wins=0 ties=0");
  analisi("L", current());
  EXPECT_EQ(ts.data[3], (std::array<std::int32_t, 3>{2, 1, 0}));
  EXPECT_EQ(ts.data[1], (std::array<std::int32_t, 3>{2, 0, 1}));
  EXPECT_EQ(ts.data[0], (std::array<std::int32_t, 3>{2, 1, 1}));
  EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{2, 0, 0}));
}

TEST_F(Parsers, BadReportsStopWithTheCompileMessage) {
  // In turn: no words at all, one group where four are needed, a name that does not match at
  // position 4 (cc.r for c.r), and a last word without its '='.
  const std::string bad[] = {
      "",
      "1: a.r wins=1 ties=0",
      "1: d.r wins=1 ties=0\n2: b.r wins=0 ties=1\n3: a.r wins=1 ties=1\n4: cc.r wins=0 ties=0\n",
      "1: d.r wins=1 ties=0\n2: b.r wins=0 ties=1\n3: a.r wins=1 ties=1\n4: c.r wins=0 ties\n",
  };
  for (const auto& text : bad) {
    ts.numrob = 4;
    ts.numinc = 2;
    ts.in = {3, 1, 0, 2};
    ts.srob = {"a.r ", "b.r ", "c.r ", "d.r "};
    ts.data = {};
    report(text);
    // The abort exit of the round before stepped up one directory, so "L" would not be found
    // without going back in.
    ASSERT_EQ(::chdir((dir.path() + "/torneo").c_str()), 0);
    auto r = unit::run_to_exit([] { analisi("L", current()); });
    SCOPED_TRACE(text);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.out, kCompile);
    EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{0, 0, 0}));
  }
}

// White space alone yields no words, so it must end like an empty file, with both rows still zero.
TEST_F(Parsers, EmptyDuelReportStopsBeforeCounting) {
  ts.f2f = 1;
  ts.numrob = 2;
  ts.numinc = 5;
  ts.in = {1, 0};
  for (const char* text : {"", " \n\t\n"}) {
    report(text);
    ASSERT_EQ(::chdir((dir.path() + "/torneo").c_str()), 0);
    auto r = unit::run_to_exit([] { analisif2f("L", current()); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.out, kCompile);
    EXPECT_EQ(ts.data[0], (std::array<std::int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(ts.data[1], (std::array<std::int32_t, 3>{0, 0, 0}));
  }
}

// A score block as the engine prints it: "(N)", the name right-aligned in
// 14 columns and a colon; an empty name is a robot the engine left out.
std::string block(const std::vector<std::string>& names) {
  // For d.r in first place the line is "(1)", 11 blanks, then "d.r: wins=0 ties=1". Wins are the
  // index of the line, so a count that lands in the wrong row shows up.
  std::string text = "\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t pad = names[i].size() < 14 ? 14 - names[i].size() : 0;
    text += "(" + std::to_string(i + 1) + ")" + std::string(pad, ' ') + names[i] + ": wins=" + std::to_string(i) +
            " ties=1\n";
  }
  return text;
}

// The three words must be exact, complete and last. "finished" without its full stop, a trailer
// followed by another word, or only part of it leaves the words as they were, and a list shorter
// than the trailer is allowed.
TEST(Trailer, OnlyTheWholeTrailerAtTheEndIsDropped) {
  const struct {
    std::vector<std::string> in, out;
  } cases[] = {
      {{"ties=0", "Match", "play", "finished."}, {"ties=0"}},
      {{"Match", "play", "finished."}, {}},
      {{"ties=0", "play", "finished."}, {"ties=0", "play", "finished."}},
      {{"ties=0", "Match", "play", "finished"}, {"ties=0", "Match", "play", "finished"}},
      {{"Match", "play", "finished.", "ties=0"}, {"Match", "play", "finished.", "ties=0"}},
      {{"finished."}, {"finished."}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    ReportTail tail = words(c.in);
    drop_trailer(tail);
    EXPECT_EQ(tail.words, c.out);
  }
}

// Without dropping the trailer, the last 16 words would start three words too late and the block
// would be refused. The opening line "Match play starting." is in both reports and must not
// disturb the count either.
TEST_F(Parsers, ReportsWithAndWithoutTheTrailerCountAlike) {
  for (const char* trailer : {"", "\nMatch play finished.\n\n"}) {
    ts = TournamentState{};
    ts.numrob = 4;
    ts.numinc = 3;
    ts.in = {3, 1, 0, 2};
    ts.srob = {"a.r ", "b.r ", "c.r ", "d.r "};
    report("\nMatch play starting.\n" + block({"d.r", "b.r", "a.r", "c.r"}) + trailer);
    analisi("L", current());
    EXPECT_EQ(ts.data[3], (std::array<std::int32_t, 3>{3, 0, 1})) << trailer;
    EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{3, 3, 1})) << trailer;
  }
}

// The engine plays on without a robot that does not compile: the others
// move up and the last group is left blank, or in a duel the survivor is
// named twice. Each position of the entry in turn is left out.
TEST_F(Parsers, DisqualifiedRobotStopsBeforeCountingAndIsNamed) {
  const std::vector<std::string> four = {"d.r", "b.r", "a.r", "c.r"};
  // What the entry holds, what the engine prints for it, and the robot that must be named as left
  // out.
  struct Case {
    std::vector<signed char> entry;
    std::vector<std::string> printed;
    std::string named;
  };
  std::vector<Case> cases;
  // With out = 1 the engine prints d.r, a.r, c.r and a blank, and b.r must be named; positions 2
  // and 3 then hold robots that belong one place further down.
  for (std::size_t out = 0; out < four.size(); ++out) {
    std::vector<std::string> kept;
    for (std::size_t j = 0; j < four.size(); ++j)
      if (j != out) kept.push_back(four[j]);
    kept.push_back("");
    cases.push_back({{3, 1, 0, 2}, kept, four[out]});
  }
  // Entry {1, 0} is b.r against a.r, so a report naming a.r twice leaves out b.r; the third duel
  // has a blank instead of the repeat.
  cases.push_back({{1, 0}, {"a.r", "a.r"}, "b.r"});
  cases.push_back({{1, 0}, {"b.r", "b.r"}, "a.r"});
  cases.push_back({{1, 0}, {"b.r", ""}, "a.r"});
  // Anagrams pass the set-of-characters test; the repeat still tells.
  cases.push_back({{4, 5}, {"ba.r", "ba.r"}, "ab.r"});
  cases.push_back({{4, 5}, {"ab.r", "ab.r"}, "ba.r"});
  // At position 1 ba.r passes for its anagram ab.r, and the first visible mismatch is a.r in the
  // place of ba.r. The robot to name is still ab.r, the one that is printed nowhere.
  cases.push_back({{4, 5, 0, 1}, {"ba.r", "a.r", "b.r", ""}, "ab.r"});
  for (const auto& c : cases) {
    ts = TournamentState{};
    // The message on stderr gives the report's path as torneo/L, with this as its directory.
    ts.dirstring = "torneo";
    ts.f2f = c.entry.size() == 2;
    ts.numrob = 6;
    ts.numinc = 5;
    ts.in = c.entry;
    ts.srob = {"a.r ", "b.r ", "c.r ", "d.r ", "ab.r ", "ba.r "};
    report(block(c.printed) + "\nMatch play finished.\n\n");
    ASSERT_EQ(::chdir((dir.path() + "/torneo").c_str()), 0);
    auto r = unit::run_to_exit([&] { c.entry.size() == 2 ? analisif2f("L", current()) : analisi("L", current()); });
    SCOPED_TRACE(c.named);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.out, kCompile);
    EXPECT_EQ(r.err, "qzl: " + c.named + ": non compilato dal motore (vedi torneo/L)\n");
    // The check comes before the counting, so no row may have changed, not even those of the
    // robots that did play.
    for (const auto& row : ts.data) EXPECT_EQ(row, (std::array<std::int32_t, 3>{0, 0, 0}));
  }
}

TEST_F(Parsers, DuelOfDistinctRobotsIsCounted) {
  ts.f2f = 1;
  ts.numrob = 8;
  ts.numinc = 5;
  ts.in = {7, 2};
  ts.srob = {"a.r ", "b.r ", "c.r ", "d.r ", "e.r ", "f.r ", "g.r ", "h.r "};
  // Wins come from the line's index in block(): h.r in first place has 0 and c.r in second has 1.
  report(block({"h.r", "c.r"}));
  analisif2f("L", current());
  EXPECT_EQ(ts.data[7], (std::array<std::int32_t, 3>{5, 0, 1}));
  EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{5, 1, 1}));
}

// No report() call here, so "L" does not exist; that has its own message, not the compile one.
TEST_F(Parsers, MissingReportStops) {
  ts.numrob = 4;
  ts.in = {0, 1, 2, 3};
  auto r = unit::run_to_exit([] { analisi("L", current()); });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.out, "Errore nel caricamento di L\n");
}

}  // namespace
