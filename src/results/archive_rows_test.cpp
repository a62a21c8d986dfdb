// Reading a results archive for a new tournament: the header, the complete
// rows, and the combinations it holds complete sets of runs for.
#include "results/archive_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/csv.h"
#include "unit_support.h"

namespace {

const std::string kHead = std::string(kArchiveHeader) + "\r\n";

// A tournament of robots a.r .. e.r, robot i with source "s<i>".
ArchiveTerms terms(int robots, long long per_combination, bool x) {
  ArchiveTerms t;
  t.robots = robots;
  t.per_combination = per_combination;
  t.x = x;
  for (char name = 'a'; name <= 'e'; ++name) {
    t.names.push_back(std::string(1, name) + ".r");
    t.sources.push_back("s" + std::to_string(name - 'a'));
  }
  return t;
}

struct Group {
  std::string robot, source;
  int wins = 0, ties = 0;
};

// One row; groups beyond those given stay empty.
std::string row(int mode, int per_run, int per_combination, int entry, int run, const std::vector<Group>& groups,
                const std::string& tail = "12,34") {
  std::string r = "2026-01-01T00:00:00Z," + std::to_string(mode) + "," + std::to_string(per_run) + "," +
                  std::to_string(per_combination) + "," + std::to_string(entry) + "," + std::to_string(run);
  for (std::size_t g = 0; g < 4; ++g) {
    if (g < groups.size())
      r += ",\"" + groups[g].robot + "\"," + groups[g].source + "," + std::to_string(groups[g].wins) + "," +
           std::to_string(groups[g].ties);
    else
      r += ",,,,";
  }
  return r + "," + tail + "\r\n";
}

std::vector<Group> abcd(int base = 0) {
  return {{"c.r", "s2", base + 1, 0}, {"a.r", "s0", base + 0, 1}, {"d.r", "s3", base + 2, 0}, {"b.r", "s1", 0, 1}};
}

constexpr std::uint32_t kABCD = 0b01111;

TEST(ArchiveScan, HeaderAndWhereTheCompleteRowsEnd) {
  const std::string one = row(4, 2, 2, 1, 1, abcd());
  const struct {
    std::string content;
    bool ours;
    std::size_t complete;
  } cases[] = {
      {"", true, 0},
      {kHead.substr(0, 20), true, 0},
      {kHead.substr(0, kHead.size() - 1), true, 0},
      {kHead, true, kHead.size()},
      {std::string(kArchiveHeader) + "\n", true, kArchiveHeader.size() + 1},
      {kHead + one + one.substr(0, 30), true, kHead.size() + one.size()},
      {kHead + one + one.substr(0, one.size() - 1), true, kHead.size() + one.size()},
      {"time,mode\r\n", false, 0},
      {"hello", false, 0},
      {"x" + kHead, false, 0},
  };
  for (const auto& c : cases) {
    const ArchiveScan scan = scan_archive(c.content, nullptr);
    EXPECT_EQ(scan.ours, c.ours) << c.content;
    EXPECT_EQ(scan.complete, c.complete) << c.content;
  }
}

TEST(ArchiveScan, OneRunOfTheMatchesPerCombination) {
  const ArchiveTerms t = terms(4, 9, false);
  std::vector<Group> changed = abcd();
  changed[2].source = "s9";
  std::vector<Group> twice = abcd();
  twice[3] = twice[0];
  std::vector<Group> unknown = abcd();
  unknown[1].robot = "z.r";
  const std::vector<Group> abce = {{"a.r", "s0"}, {"b.r", "s1"}, {"c.r", "s2"}, {"e.r", "s4", 2, 0}};
  const std::string rows = kHead +
                           row(4, 8, 8, 1, 1, abcd()) +          // other matches per combination
                           row(2, 9, 9, 1, 1, abcd()) +          // another mode
                           row(4, 3, 9, 1, 1, abcd()) +          // X-mode run
                           row(4, 9, 9, 1, 1, changed) +         // a changed source
                           row(4, 9, 9, 1, 1, twice) +           // a robot twice
                           row(4, 9, 9, 1, 1, unknown) +         // a robot of another tournament
                           row(4, 9, 9, 1, 2, abcd()) +          // a second run
                           row(4, 9, 9, 1, 1, abcd(), "12") +    // a field missing
                           row(4, 9, 9, 3, 1, abcd(1)) +         // counted
                           row(4, 9, 9, 4, 1, abcd(5)) +         // played again: the first set counts
                           row(4, 9, 9, 5, 1, abce) + row(4, 9, 9, 6, 1, abce).substr(0, 40);
  const ArchiveScan scan = scan_archive(rows, &t);
  ASSERT_EQ(scan.sets.size(), 2u);
  const auto& set = scan.sets.at(kABCD);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].matches, 9);
  EXPECT_EQ(set[0].robot, (std::array<int, 4>{2, 0, 3, 1}));
  EXPECT_EQ(set[0].wins, (std::array<std::int32_t, 4>{2, 1, 3, 0}));
  EXPECT_EQ(set[0].ties, (std::array<std::int32_t, 4>{0, 1, 0, 1}));
  EXPECT_EQ(scan.sets.at(0b10111)[0].wins[3], 2);
}

TEST(ArchiveScan, XModeNeedsEveryRunOfOneEntryInTurn) {
  const ArchiveTerms t = terms(4, 3, true);
  // A single-match run: c.r wins it, or nobody does.
  auto run = [](int entry, int number, int won = 0) {
    return row(4, 1, 3, entry, number, {{"c.r", "s2", won, 0}, {"a.r", "s0"}, {"d.r", "s3"}, {"b.r", "s1"}});
  };
  const struct {
    std::string rows;
    int first_wins;  // of the set counted, or -1 for none
  } cases[] = {
      {run(1, 1, 1) + run(1, 2) + run(1, 3), 1},
      {run(1, 1) + run(1, 2), -1},                             // one run missing
      {run(1, 1) + run(1, 3) + run(1, 2), -1},                 // out of turn
      {run(1, 1) + run(2, 2) + run(2, 3), -1},                 // runs of two entries
      {run(1, 1) + run(1, 2) + run(2, 1, 1) + run(2, 2) + run(2, 3), 1},  // a partly played entry, then whole
      {run(1, 1, 1) + run(1, 2) + run(1, 3) + run(2, 1) + run(2, 2) + run(2, 3), 1},
      {row(4, 3, 3, 1, 1, abcd()), -1},                        // one run of three matches
      {run(1, 1) + run(1, 2) + run(1, 3) + run(1, 4), 0},     // a fourth run is out of range
  };
  for (const auto& c : cases) {
    const ArchiveScan scan = scan_archive(kHead + c.rows, &t);
    SCOPED_TRACE(c.rows);
    if (c.first_wins < 0) {
      EXPECT_TRUE(scan.sets.empty());
      continue;
    }
    ASSERT_EQ(scan.sets.count(kABCD), 1u);
    const auto& set = scan.sets.at(kABCD);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0].wins[0], c.first_wins);
    EXPECT_EQ(set[0].matches, 1);
  }
}

TEST(ArchiveScan, DuelsLeaveGroupsThreeAndFourEmpty) {
  const ArchiveTerms t = terms(2, 5, false);
  const std::vector<Group> duel = {{"e.r", "s4", 3, 1}, {"b.r", "s1", 1, 1}};
  std::string stray = row(2, 5, 5, 2, 1, {{"a.r", "s0"}, {"c.r", "s2"}});
  stray.replace(stray.find(",,,,"), 4, ",x,,,");
  const ArchiveScan scan = scan_archive(kHead + row(2, 5, 5, 1, 1, duel) + stray, &t);
  ASSERT_EQ(scan.sets.size(), 1u);
  const auto& set = scan.sets.at(0b10010);
  EXPECT_EQ(set[0].robot[0], 4);
  EXPECT_EQ(set[0].robot[1], 1);
  EXPECT_EQ(set[0].wins[0], 3);
}

// A middle row that is no archive row is passed over with its line, and
// the rows after it still count; only the last row can be torn.
TEST(ArchiveScan, SpoiledMiddleRowsAreSkippedAndNamed) {
  const ArchiveTerms t = terms(4, 2, false);
  std::string stray = row(4, 2, 2, 1, 1, abcd());
  stray.insert(stray.find("\"a.r\"") + 1, "\"");  // "a.r -> ""a.r: the quote no longer closes
  std::string cut_field = row(4, 2, 2, 2, 1, abcd());
  cut_field.replace(cut_field.find(",s3,"), 4, ",");
  std::vector<Group> many = abcd();
  many[0].wins = 999;
  std::vector<Group> negative = abcd();
  negative[1].ties = -7;
  std::vector<Group> over = abcd();
  over[2] = {"d.r", "s3", 2, 1};  // 3 results of 2 matches
  const std::string good = row(4, 2, 2, 7, 1, abcd());
  const std::string rows = kHead + stray + cut_field + row(4, 2, 2, 3, 1, many) + row(4, 2, 2, 4, 1, negative) +
                           row(4, 2, 2, 5, 1, over) + row(4, 2, 2, 6, 1, abcd(), "x,y,z") + good;
  const std::string torn = row(4, 2, 2, 8, 1, abcd()).substr(0, 50);
  const ArchiveScan scan = scan_archive(rows + torn, &t);
  EXPECT_TRUE(scan.ours);
  EXPECT_EQ(scan.complete, rows.size());
  ASSERT_EQ(scan.sets.count(kABCD), 1u);
  EXPECT_EQ(scan.sets.at(kABCD)[0].wins[0], 1);
  const std::vector<std::pair<long, std::string>> want = {
      {2, "virgolette aperte e mai chiuse"},
      {3, "23 campi invece di 24"},
      {4, "risultati impossibili per c.r: 999 vinte e 0 patte su 2 partite"},
      {5, "risultati impossibili per a.r: 0 vinte e -7 patte su 2 partite"},
      {6, "risultati impossibili per d.r: 2 vinte e 1 patte su 2 partite"},
      {7, "25 campi invece di 24"},
  };
  std::vector<std::pair<long, std::string>> got;
  for (const SkippedRow& r : scan.skipped) got.emplace_back(r.line, r.why);
  EXPECT_EQ(got, want);
  // Without the terms of a new tournament the same rows are said.
  EXPECT_EQ(scan_archive(rows, nullptr).skipped.size(), want.size());
}

TEST(ArchiveRow, EveryRunOfAnyTournamentCanBeARow) {
  std::size_t at = 0;
  std::vector<std::string> fields;
  const std::string one = row(2, 5, 5, 1, 1, {{"e.r", "s4", 5, 0}, {"b.r", "s1", 0, 0}});
  ASSERT_EQ(csv::next_line(one, at, fields), csv::Line::whole);
  EXPECT_FALSE(row_fault(fields));
  fields[1] = "3";
  EXPECT_EQ(row_fault(fields), "mode \"3\" non e' 2 ne' 4");
  fields[1] = "2";
  fields[2] = "0";
  EXPECT_EQ(row_fault(fields), "matches_per_run \"0\" non e' un numero di partite");
  fields[2] = "5";
  fields[kArchiveLead + kArchiveGroup + 3] = "molte";
  EXPECT_EQ(row_fault(fields), "wins_2 o ties_2 non e' un numero");
}

TEST(ArchiveRead, AFileOfAnotherKindIsRefusedWithItsFirstLine) {
  for (const std::string& text : {std::string("hello\n"), "x" + kHead, "time,mode\r\n" + kHead}) {
    Found<ArchiveScan> read = read_archive_rows("gara.csv", text, nullptr);
    ASSERT_FALSE(read) << text;
    EXPECT_EQ(read.failure().message, "\nIl file gara.csv non e' un archivio dei risultati\n");
    EXPECT_EQ(read.failure().cause, "gara.csv:1: la prima riga non e' " + std::string(kArchiveHeader));
  }
  for (const std::string& text : {std::string(), kHead.substr(0, 9), kHead + row(4, 2, 2, 1, 1, abcd())}) {
    Found<ArchiveScan> read = read_archive_rows("gara.csv", text, nullptr);
    ASSERT_TRUE(read) << text;
    EXPECT_TRUE(read->ours);
  }
}

}  // namespace
