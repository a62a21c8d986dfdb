// The report parsers: compile check, result block and counting.
#include "results/report.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "core/places.h"
#include "engine/engine.h"
#include "results/held_outputs.h"
#include "unit_support.h"

namespace {

ReportTail words(std::vector<std::string> w) { return ReportTail{std::move(w)}; }
// The entry being played.
const signed char* current() { return &ts.in[static_cast<std::size_t>(ts.c) * entry_width(ts)]; }

// The cases fit one rule: the word opens with exactly as many characters from the name's set as
// the name is long, whatever their order. For abc.r that is 5, so cba.r passes, and so does abc.r:
// because the colon ends the stretch at 5; abc.rr has 6 and xabc.r has 0, and both fail.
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

TEST(ResultBlock, NeedsEveryGroupWithItsCountedWords) {
  // Four words make a group: position, name, wins, ties. Four robots need 16 words and a duel 8,
  // and the block is looked for at the end of the words.
  const std::vector<std::string> four = {"1:", "a.r", "wins=1", "ties=0", "2:", "b.r", "wins=0", "ties=0",
                                         "3:", "c.r", "wins=0", "ties=1", "4:", "d.r", "wins=2", "ties=0"};
  EXPECT_TRUE(result_block_ok(words(four), 4));
  // With three words in front there are 19, and the last 16 still form the block.
  std::vector<std::string> longer = {"match", "1", "over"};
  longer.insert(longer.end(), four.begin(), four.end());
  EXPECT_TRUE(result_block_ok(words(longer), 4));
  // Without its first word the block has 15 words, one short of four groups.
  EXPECT_FALSE(result_block_ok(words({four.begin() + 1, four.end()}), 4));
  EXPECT_FALSE(result_block_ok(words({}), 4));
  // Each counted word in turn without its '='.
  for (std::size_t i = 2; i < four.size(); i += (i % 4 == 2) ? 1 : 3) {
    // The index runs 2, 3, 6, 7, 10, 11, 14, 15: one step from wins to ties, then three steps to
    // the next group's wins. A fresh copy each time keeps a single word bad.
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
  // Seven words, one short of the two groups of a duel.
  EXPECT_FALSE(result_block_ok(words({two.begin() + 1, two.end()}), 2));
  auto bad_duel = two;
  // Word 7 is the last robot's ties; without the equals sign it is no count.
  bad_duel[7] = "ties";
  EXPECT_FALSE(result_block_ok(words(bad_duel), 2));
}

// These tests hand words straight to count_results, with no report file and no check, so they can
// use counts that the reader would refuse.
class Counting : public unit::StateTest {};

TEST_F(Counting, FourGroupsGoToTheEntryInTableOrder) {
  ts.numrob = 6;
  ts.numinc = 5;
  // Two entries of four robots lie end to end; c = 1 picks the second, robots 5, 0, 4 and 2.
  ts.in = {0, 1, 2, 3, 5, 0, 4, 2};
  ts.c = 1;
  // A robot with earlier results shows that counting adds to the table and does not overwrite it.
  ts.data[5] = {10, 1, 1};
  // The printed names play no part here: the group of e.r goes to robot 5 because it stands first.
  // A number is read as far as it goes, so "4," gives 4, "0x" gives 0 and "+3" gives 3, while an
  // empty or wordy value gives 0.
  count_results(ts.data, ts.numinc, words({"before", "1:", "e.r", "wins=2", "ties=1", "2:", "a.r", "wins=-1", "ties=",
                       "3:", "d.r", "wins=4,", "ties=0x", "4:", "c.r", "wins=abc", "ties=+3"}),
                current(), 4);
  // 10 + 5 played, 1 + 2 won, 1 + 1 tied.
  EXPECT_EQ(ts.data[5], (std::array<std::int32_t, 3>{15, 3, 2}));
  EXPECT_EQ(ts.data[0], (std::array<std::int32_t, 3>{5, -1, 0}));
  EXPECT_EQ(ts.data[4], (std::array<std::int32_t, 3>{5, 4, 0}));
  EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{5, 0, 3}));
  // Robots 1 and 3 are not in the entry, so their rows stay at zero.
  EXPECT_EQ(ts.data[1], (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(ts.data[3], (std::array<std::int32_t, 3>{0, 0, 0}));
}

TEST_F(Counting, DuelOfRobotsSevenAndTwo) {
  ts.f2f = 1;
  ts.numrob = 8;
  ts.numinc = 5;
  // In a duel an entry is two robots wide, so c = 1 starts at the third number: robots 7 and 2.
  // Read at four to an entry, it would start past the end.
  ts.in = {0, 1, 7, 2};
  ts.c = 1;
  count_results(ts.data, ts.numinc, words({"1:", "h.r", "wins=3", "ties=1", "2:", "c.r", "wins=1", "ties=1"}), current(), 2);
  EXPECT_EQ(ts.data[7], (std::array<std::int32_t, 3>{5, 3, 1}));
  EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{5, 1, 1}));
  EXPECT_EQ(ts.data[0], (std::array<std::int32_t, 3>{0, 0, 0}));
}

const char* const kCompile = "\n\nErrore nella compilazione di un robot!\n";

// The reader on a report file of a scratch directory; the user sees it
// as torneo/L.
class Reports : public unit::StateTest {
 protected:
  unit::ScratchDir dir;
  std::string path;

  // Writes the text as the file L and points path at it; read() uses whatever path was set last.
  void report(const std::string& text) { path = dir.file("L", text); }
  // Takes the robots' names in the order of the current entry, as the engine was given them. The
  // report is copied to the log only when a test has set ts.log and opened the held log.
  Found<ReportRead> read(int width = 4) {
    HeldOutputs& held = unit::held();
    return read_report(path, "torneo/L", engine::in_order(ts.srob, current(), width), ts.numinc,
                       report_log(ts.log, held.log, held.archive));
  }
  // A report refused with the compile message, and its cause.
  std::string refused(int width = 4) {
    // If the report is accepted after all, the check below fails the test and an empty cause is
    // returned, because there is no failure to take one from.
    Found<ReportRead> r = read(width);
    EXPECT_FALSE(r);
    if (r) return {};
    EXPECT_EQ(r.failure().message, kCompile);
    return r.failure().cause;
  }
  // The entry 3, 1, 0, 2 makes the engine's order d.r, b.r, a.r, c.r. It differs from the table's
  // order, so a mix-up of position and robot would show in the counts.
  void four_robots(int matches = 2) {
    ts.numrob = 4;
    ts.numinc = matches;
    ts.in = {3, 1, 0, 2};
    ts.srob = {"a.r ", "b.r ", "c.r ", "d.r "};
  }
};

TEST_F(Reports, FourRobotReportIsCountedInEntryOrder) {
  four_robots();
  // The words before the first group are passed over, and the colon after c.r does not spoil the
  // name.
  report("match 1\n1: d.r wins=1 ties=0\n2: b.r wins=0 ties=1\n3: a.r wins=1 ties=1\n4: c.r: wins=0 ties=0\n");
  Found<ReportRead> r = read();
  ASSERT_TRUE(r) << r.failure().cause;
  count_results(ts.data, ts.numinc, r->results, current(), 4);
  EXPECT_EQ(ts.data[3], (std::array<std::int32_t, 3>{2, 1, 0}));
  EXPECT_EQ(ts.data[1], (std::array<std::int32_t, 3>{2, 0, 1}));
  EXPECT_EQ(ts.data[0], (std::array<std::int32_t, 3>{2, 1, 1}));
  EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{2, 0, 0}));
}

TEST_F(Reports, BadReportsAreRefusedWithTheCompileMessageAndTheirCause) {
  // The name cc.r is refused for c.r because it has four characters of the set where the name has
  // three. In the last case the final word has no equals sign, so the block itself is not found
  // and no robot is blamed.
  const struct {
    const char* text;
    const char* cause;
  } cases[] = {
      {"", "torneo/L: il resoconto del motore e' vuoto"},
      {" \n\t\n", "torneo/L: il resoconto del motore e' vuoto"},
      {"1: a.r wins=1 ties=0\n", "torneo/L: il resoconto del motore non ha i risultati di 4 robot"},
      {"1: d.r wins=1 ties=0\n2: b.r wins=0 ties=1\n3: a.r wins=1 ties=1\n4: cc.r wins=0 ties=0\n",
       "c.r: non compilato dal motore (vedi torneo/L)"},
      {"1: d.r wins=1 ties=0\n2: b.r wins=0 ties=1\n3: a.r wins=1 ties=1\n4: c.r wins=0 ties\n",
       "torneo/L: il resoconto del motore non ha i risultati di 4 robot"},
  };
  for (const auto& c : cases) {
    four_robots();
    report(c.text);
    EXPECT_EQ(refused(), c.cause) << c.text;
  }
}

TEST_F(Reports, EmptyDuelReportIsRefused) {
  ts.f2f = 1;
  ts.numrob = 2;
  ts.numinc = 5;
  ts.in = {1, 0};
  // An empty file and one of blanks alone both hold no words, and the two get the same cause.
  for (const char* text : {"", " \n\t\n"}) {
    report(text);
    EXPECT_EQ(refused(2), "torneo/L: il resoconto del motore e' vuoto");
  }
}

// A report the engine did not finish: the disk filled up (the report cut at
// a block boundary, inside a word), the engine died in its last line, or
// the 1.2 engine, which opens with its banner, stopped before its closing
// one (the cut fell on a line end after an earlier match).
TEST_F(Reports, ReportsCutShortAreRefused) {
  // All four groups are here and the last line is ended, so only the opening banner without its
  // closing one tells that the report is cut.
  const std::string whole = "\nMatch play starting.\n\n(1) d.r: wins=1 ties=0 (2) b.r: wins=0 ties=1\n"
                            "(3) a.r: wins=0 ties=0 (4) c.r: wins=0 ties=0\n";
  const std::string unfinished = "torneo/L: il resoconto del motore e' troncato: l'ultima riga non finisce";
  // A last line without its line end is refused even when it looks complete, since a count such as
  // ties=1 could be the beginning of ties=10. The same holds for a closing banner that lacks its
  // line end.
  const struct {
    std::string text;
    std::string cause;
  } cases[] = {
      {std::string(4080, 'x') + "\n(1) d.r: wins=3 ties=10", unfinished},
      {"(1) d.r: wins=1 ties=0 (2) b.r: wins=0 ties=1 (3) a.r: wins=0 ties=0 (4) c.r: wins=0 ties=1", unfinished},
      {whole, "torneo/L: il resoconto del motore e' troncato: manca la chiusura \"Match play finished.\""},
      {whole + "\nMatch play finished.", unfinished},
  };
  for (const auto& c : cases) {
    four_robots();
    report(c.text);
    EXPECT_EQ(refused(), c.cause) << c.text;
  }
  // The 1.1 engine prints neither banner on its report; the 1.2 engine both.
  for (const std::string& text : {whole.substr(std::string("\nMatch play starting.\n").size()),
                                  whole + "\nMatch play finished.\n\n"}) {
    // The first text is the report without its opening banner, so no closing one is expected; the
    // second has both. Both must be accepted.
    four_robots();
    report(text);
    Found<ReportRead> r = read();
    EXPECT_TRUE(r) << text << r.failure().cause;
  }
}

// No run of n matches ends with negative counts or more wins and ties than
// matches; a run may end with every match won, or every match tied.
TEST_F(Reports, ImpossibleCountsAreRefused) {
  // The limits are wins and ties of at least 0 and a sum of at most the matches, here 10. So 6 + 5
  // = 11 is refused and 4 + 6 = 10 is counted, while -1 and 1 are refused though their sum of 0
  // would fit.
  const struct {
    const char* group;
    const char* cause;  // nullptr: counted
  } cases[] = {
      {"wins=99 ties=0", "torneo/L: risultati impossibili per d.r: 99 vinte e 0 patte su 10 partite"},
      {"wins=0 ties=-7", "torneo/L: risultati impossibili per d.r: 0 vinte e -7 patte su 10 partite"},
      {"wins=-1 ties=1", "torneo/L: risultati impossibili per d.r: -1 vinte e 1 patte su 10 partite"},
      {"wins=6 ties=5", "torneo/L: risultati impossibili per d.r: 6 vinte e 5 patte su 10 partite"},
      {"wins=10 ties=0", nullptr},
      {"wins=0 ties=10", nullptr},
      {"wins=4 ties=6", nullptr},
  };
  for (const auto& c : cases) {
    // Ten matches, as the causes above say; the default of 2 would refuse the good cases too.
    four_robots(10);
    report(std::string("(1) d.r: ") + c.group + "\n(2) b.r: wins=0 ties=0\n(3) a.r: wins=0 ties=0\n" +
           "(4) c.r: wins=0 ties=0\n");
    if (c.cause) {
      EXPECT_EQ(refused(), c.cause);
    } else {
      EXPECT_TRUE(read()) << c.group;
    }
  }
}

// A score block as the engine prints it: "(N)", the name right-aligned in
// 14 columns and a colon; an empty name is a robot the engine left out.
std::string block(const std::vector<std::string>& names) {
  std::string text = "\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A name of three characters gets 11 blanks. A name of 14 or more gets none, and the test
    // keeps the unsigned subtraction from wrapping round.
    const std::size_t pad = names[i].size() < 14 ? 14 - names[i].size() : 0;
    // Wins are the position counted from 0, so each count tells which position it came from. Four
    // names reach 3 wins and 1 tie, which needs runs of at least 4 matches.
    text += "(" + std::to_string(i + 1) + ")" + std::string(pad, ' ') + names[i] + ": wins=" + std::to_string(i) +
            " ties=1\n";
  }
  return text;
}

// The trailer is dropped only when its three words are the last three, each spelled exactly, full
// stop included. A trailer alone leaves no words, and an empty tail stays empty.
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

TEST_F(Reports, ReportsWithAndWithoutTheBannersCountAlike) {
  for (const char* banners : {"", "\nMatch play finished.\n\n"}) {
    // Counting adds to the table, so without a fresh state the second round would find 8 matches
    // where 4 are expected.
    ts = TournamentState{};
    four_robots(4);
    // The opening banner is printed only together with the closing one, since a report with the
    // first alone is refused as cut short.
    report((*banners ? "\nMatch play starting.\n" : "") + block({"d.r", "b.r", "a.r", "c.r"}) + banners);
    Found<ReportRead> r = read();
    ASSERT_TRUE(r) << banners << r.failure().cause;
    count_results(ts.data, ts.numinc, r->results, current(), 4);
    // d.r stands first and so has 0 wins; c.r stands last and has 3.
    EXPECT_EQ(ts.data[3], (std::array<std::int32_t, 3>{4, 0, 1})) << banners;
    EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{4, 3, 1})) << banners;
  }
}

// The engine plays on without a robot that does not compile: the others
// move up and the last group is left blank, or in a duel the survivor is
// named twice. Each position of the entry in turn is left out.
TEST_F(Reports, DisqualifiedRobotIsRefusedAndNamed) {
  // The names in the order of the entry 3, 1, 0, 2 used below.
  const std::vector<std::string> four = {"d.r", "b.r", "a.r", "c.r"};
  struct Case {
    std::vector<signed char> entry;
    std::vector<std::string> printed;
    std::string named;
  };
  // Each case pairs the entry played with the names the engine printed and the robot that must be
  // named as not compiled.
  std::vector<Case> cases;
  // With out = 1 the names printed are d.r, a.r, c.r and a blank, and b.r must be named.
  for (std::size_t out = 0; out < four.size(); ++out) {
    std::vector<std::string> kept;
    for (std::size_t j = 0; j < four.size(); ++j)
      if (j != out) kept.push_back(four[j]);
    kept.push_back("");
    cases.push_back({{3, 1, 0, 2}, kept, four[out]});
  }
  // The entry is b.r against a.r. Whichever name is printed twice, the other robot is the one left
  // out; a blank second name tells the same of a.r.
  cases.push_back({{1, 0}, {"a.r", "a.r"}, "b.r"});
  cases.push_back({{1, 0}, {"b.r", "b.r"}, "a.r"});
  cases.push_back({{1, 0}, {"b.r", ""}, "a.r"});
  // Anagrams pass the set-of-characters test; the repeat still tells.
  cases.push_back({{4, 5}, {"ba.r", "ba.r"}, "ab.r"});
  // Here the first ab.r is right and the second also passes for ba.r by its characters, so only
  // the repeat shows who is missing.
  cases.push_back({{4, 5}, {"ab.r", "ab.r"}, "ba.r"});
  // The entry is ab.r, ba.r, a.r, b.r. The shifted ba.r passes for ab.r in the first position, and
  // the first name that does not fit is a.r in the second, where ba.r was expected. The robot to
  // name is still ab.r, since ba.r was printed.
  cases.push_back({{4, 5, 0, 1}, {"ba.r", "a.r", "b.r", ""}, "ab.r"});
  for (const auto& c : cases) {
    ts = TournamentState{};
    ts.dirstring = "torneo";
    // The duel flag must agree with the entry's length, because the width of an entry is taken
    // from the state.
    ts.f2f = c.entry.size() == 2;
    ts.numrob = 6;
    // The block's highest counts, 3 wins and 1 tie, fit in 5 matches, so the refusal cannot come
    // from impossible counts.
    ts.numinc = 5;
    ts.in = c.entry;
    ts.srob = {"a.r ", "b.r ", "c.r ", "d.r ", "ab.r ", "ba.r "};
    // The closing banner and its line end are there, so the report does not count as cut short and
    // the names decide.
    report(block(c.printed) + "\nMatch play finished.\n\n");
    EXPECT_EQ(refused(static_cast<int>(c.entry.size())), c.named + ": non compilato dal motore (vedi torneo/L)");
  }
}

// The accepted counterpart of the duels above: two different names, each in its own position, are
// counted for robots 7 and 2.
TEST_F(Reports, DuelOfDistinctRobotsIsCounted) {
  ts.f2f = 1;
  ts.numrob = 8;
  ts.numinc = 5;
  ts.in = {7, 2};
  ts.srob = {"a.r ", "b.r ", "c.r ", "d.r ", "e.r ", "f.r ", "g.r ", "h.r "};
  report(block({"h.r", "c.r"}));
  Found<ReportRead> r = read(2);
  ASSERT_TRUE(r) << r.failure().cause;
  count_results(ts.data, ts.numinc, r->results, current(), 2);
  EXPECT_EQ(ts.data[7], (std::array<std::int32_t, 3>{5, 0, 1}));
  EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{5, 1, 1}));
}

TEST_F(Reports, MissingReportIsNotLoaded) {
  ts.numrob = 4;
  ts.in = {0, 1, 2, 3};
  // The path is set without writing a file, so opening it fails before anything is read or copied.
  path = dir.path() + "/L";
  Found<ReportRead> r = read();
  ASSERT_FALSE(r);
  // The message names the report alone; the name shown to the user, with its directory, and the
  // system's reason go into the cause.
  EXPECT_EQ(r.failure().message, "Errore nel caricamento di L\n");
  EXPECT_EQ(r.failure().cause, "torneo/L: No such file or directory");
}

// The log holds every report, a refused one too, and the archive learns
// where each went.
TEST_F(Reports, EveryReportGoesToTheLogWhole) {
  unit::ScratchDir logs;
  // The log already holds the 6 bytes of "header", so the first report must begin at offset 6.
  const std::string log_path = logs.file("torneo.log", "header");
  const std::string good = block({"d.r", "b.r", "a.r", "c.r"});
  const std::string bad = "1: a.r wins=1 ties=0\n";
  // With the mode none, report_log would give no log to copy to, even with the log open.
  ts.log = LogMode::fresh;
  HeldOutputs& held = unit::held();
  // The archive only has to be open, which is what makes report_log ask for the place; no rows are
  // needed, so /dev/null will do.
  held.archive.hold("arch.csv", ::open("/dev/null", O_RDONLY), -1, {});
  ASSERT_TRUE(held.archive.is_open());
  // Opened for appending, so the header already there is kept.
  std::FILE* log = std::fopen(log_path.c_str(), "ab");
  ASSERT_NE(log, nullptr);
  held.log.hold(log_file_name(ts.dirstring), log);
  four_robots(5);
  report(good);
  Found<ReportRead> r = read();
  ASSERT_TRUE(r) << r.failure().cause;
  EXPECT_EQ(r->place.offset, 6);
  EXPECT_EQ(r->place.length, static_cast<long long>(good.size()));
  // This report lacks three of its four groups and is refused, but it has been copied by then.
  report(bad);
  EXPECT_FALSE(read());
  // The outputs held so far are replaced before the file is read back, so held must not be used
  // below this line.
  unit::held_now.emplace();
  std::FILE* fp = std::fopen(log_path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  std::string content(4096, '\0');
  // The buffer is larger than the header and both reports together; it is cut to the bytes read so
  // that the comparison covers the exact length.
  content.resize(std::fread(content.data(), 1, content.size(), fp));
  std::fclose(fp);
  EXPECT_EQ(content, "header" + good + bad);
}

}  // namespace
