// Reading a results archive for a new tournament: the header, the complete
// rows, and the combinations it holds complete sets of runs for.
#include "results/archive_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  const auto& sets = scan.sets.combinations;
  ASSERT_EQ(sets.size(), 2u);
  // Per member, the combination's robots in order: a, b, c, d.
  const CombinationRuns& held = sets.at(kABCD);
  ASSERT_EQ(held.sets, 2);
  EXPECT_EQ(held.first.runs, 1);
  EXPECT_EQ(held.first.matches, 9);
  EXPECT_EQ(held.first.wins, (std::array<long long, 4>{1, 0, 2, 3}));
  EXPECT_EQ(held.first.ties, (std::array<long long, 4>{1, 1, 0, 0}));
  EXPECT_EQ(held.every.matches, 18);
  EXPECT_EQ(held.every.wins, (std::array<long long, 4>{6, 0, 8, 10}));
  EXPECT_EQ(held.every.ties, (std::array<long long, 4>{2, 2, 0, 0}));
  EXPECT_EQ(sets.at(0b10111).first.wins[3], 2);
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
      EXPECT_TRUE(scan.sets.combinations.empty());
      continue;
    }
    ASSERT_EQ(scan.sets.combinations.count(kABCD), 1u);
    const SetSums& set = scan.sets.combinations.at(kABCD).first;
    EXPECT_EQ(set.runs, 3);
    EXPECT_EQ(set.wins[2], c.first_wins);
    EXPECT_EQ(set.matches, 3);
  }
}

// Two tournaments of one schedule started in the same second play the same
// matches: a set of the same entry, robots in the same order and the same
// results archived in the same second is that match again, and is not
// counted; anything that tells two sets apart counts both.
TEST(ArchiveScan, ASetCopiedInTheSameSecondCountsOnce) {
  const auto at = [](const std::string& time, std::string r) { return r.replace(0, 20, time); };
  const std::string t0 = "2026-01-01T00:00:00Z", t1 = "2026-01-01T00:00:01Z";
  std::vector<Group> reordered = abcd(), other = abcd();
  std::swap(reordered[0], reordered[1]);
  other[0].wins = 0;
  const auto run = [](int entry, int number, int won = 0) {
    return row(4, 1, 2, entry, number, {{"c.r", "s2", won, 0}, {"a.r", "s0"}, {"d.r", "s3"}, {"b.r", "s1"}});
  };
  const struct {
    std::string rows;
    bool x;
    long long sets;
  } cases[] = {
      {row(4, 2, 2, 1, 1, abcd()) + row(4, 2, 2, 1, 1, abcd()), false, 1},
      {row(4, 2, 2, 1, 1, abcd()) + at(t1, row(4, 2, 2, 1, 1, abcd())), false, 2},  // a second later
      {row(4, 2, 2, 1, 1, abcd()) + row(4, 2, 2, 2, 1, abcd()), false, 2},          // another entry
      {row(4, 2, 2, 1, 1, abcd()) + row(4, 2, 2, 1, 1, reordered), false, 2},       // another order
      {row(4, 2, 2, 1, 1, abcd()) + row(4, 2, 2, 1, 1, other), false, 2},           // other results
      {row(4, 2, 2, 1, 1, abcd()) + at("time", row(4, 2, 2, 1, 1, abcd())), false, 2},  // no second to compare
      {run(1, 1) + run(1, 2) + run(1, 1) + run(1, 2), true, 1},
      {run(1, 1) + run(1, 2) + run(1, 1) + run(1, 2, 1), true, 2},
      {run(1, 1) + run(1, 2) + at(t1, run(1, 1)) + at(t1, run(1, 2)), true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const ArchiveTerms t = terms(4, 2, c.x);
    const ArchiveScan scan = scan_archive(kHead + c.rows, &t);
    ASSERT_EQ(scan.sets.combinations.count(kABCD), 1u);
    const CombinationRuns& held = scan.sets.combinations.at(kABCD);
    EXPECT_EQ(held.sets, c.sets);
    EXPECT_EQ(held.every.runs, c.sets * (c.x ? 2 : 1));
    EXPECT_EQ(scan.skipped.size(), c.sets == 1 ? 1u : 0u);
    if (c.sets == 1) {
      const std::string original = c.x ? "riga 3," : "riga 2,";
      EXPECT_NE(scan.skipped[0].why.find("stessa partita della " + original), std::string::npos);
    }
  }
}

TEST(ArchiveScan, DuelsLeaveGroupsThreeAndFourEmpty) {
  const ArchiveTerms t = terms(2, 5, false);
  const std::vector<Group> duel = {{"e.r", "s4", 3, 1}, {"b.r", "s1", 1, 1}};
  std::string stray = row(2, 5, 5, 2, 1, {{"a.r", "s0"}, {"c.r", "s2"}});
  stray.replace(stray.find(",,,,"), 4, ",x,,,");
  const ArchiveScan scan = scan_archive(kHead + row(2, 5, 5, 1, 1, duel) + stray, &t);
  ASSERT_EQ(scan.sets.combinations.size(), 1u);
  const SetSums& set = scan.sets.combinations.at(0b10010).first;
  EXPECT_EQ(set.wins, (std::array<long long, 4>{1, 3, 0, 0}));
  EXPECT_EQ(set.ties, (std::array<long long, 4>{1, 1, 0, 0}));
  EXPECT_EQ(set.more[1][0], 1);
  EXPECT_EQ(set.more[0][1], 0);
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
  ASSERT_EQ(scan.sets.combinations.count(kABCD), 1u);
  EXPECT_EQ(scan.sets.combinations.at(kABCD).first.wins[2], 1);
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
  csv::LineSplitter split;
  const std::string one = row(2, 5, 5, 1, 1, {{"e.r", "s4", 5, 0}, {"b.r", "s1", 0, 0}});
  ASSERT_EQ(split.split(one), csv::Line::whole);
  RowFields fields = split.fields();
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

// A scan as text: what it found and every combination's sets, in order.
std::string described(const ArchiveScan& scan) {
  std::string out = std::to_string(scan.ours) + " " + std::to_string(scan.complete) + " " +
                    std::to_string(scan.last_row) + " " + std::to_string(scan.lines) + " [" + scan.head + "]\n";
  for (const SkippedRow& r : scan.skipped) out += std::to_string(r.line) + ": " + r.why + "\n";
  std::vector<std::uint32_t> order;
  for (const auto& [combination, held] : scan.sets.combinations) order.push_back(combination);
  std::sort(order.begin(), order.end());
  for (std::uint32_t c : order) {
    const CombinationRuns& held = scan.sets.combinations.at(c);
    out += std::to_string(c) + " x" + std::to_string(held.sets);
    for (const SetSums* sums : {&held.first, &held.every}) {
      out += " | " + std::to_string(sums->runs) + " " + std::to_string(sums->matches);
      for (int k = 0; k < 4; ++k)
        out += " " + std::to_string(sums->wins[k]) + "/" + std::to_string(sums->ties[k]) + "/" +
               std::to_string(sums->cells[k].sum_sq);
    }
    out += "\n";
  }
  return out + "growing " + std::to_string(scan.sets.growing) + "\n";
}

ArchiveScan scanned_in_pieces(const std::string& content, const ArchiveTerms& t, const std::vector<std::size_t>& cuts) {
  ArchiveScan scan;
  ArchiveReader reader(scan, &t);
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    reader.feed(std::string_view(content).substr(at, cut - at));
    at = cut;
  }
  reader.feed(std::string_view(content).substr(at));
  reader.finish();
  return scan;
}

// Read in one pass in pieces of any size, the archive gives what it gives
// whole: the pieces may end inside a field, between CR and LF, inside a
// huge field, or with a last row that lacks its line end.
TEST(ArchiveReader, PiecesOfAnySizeReadAsTheWhole) {
  const ArchiveTerms x = terms(4, 2, true), plain = terms(4, 2, false);
  auto run = [](int entry, int number, int won) {
    return row(4, 1, 2, entry, number, {{"c.r", "s2", won, 0}, {"a.r", "s0"}, {"d.r", "s3"}, {"\"b.r\"", "s1", 0, 1}});
  };
  std::string stray = row(4, 2, 2, 3, 1, abcd());
  stray.insert(stray.find("\"a.r\"") + 1, "\"");
  const std::string huge(300000, 'z');
  std::vector<Group> unknown = abcd();
  unknown[1].source = huge;
  const std::string good = row(4, 2, 2, 1, 1, abcd()) + row(4, 2, 2, 2, 1, abcd());
  const struct {
    const char* what;
    const ArchiveTerms& terms;
    std::string content;
    bool every_cut;  // two pieces cut at every byte, and pieces of one byte
  } cases[] = {
      {"rows, CR LF", plain, kHead + good, true},
      {"rows, LF alone", plain, std::string(kArchiveHeader) + "\n" + row(4, 2, 2, 1, 1, abcd()).erase(0, 0), true},
      {"a last row without its line end", plain, kHead + good + row(4, 2, 2, 4, 1, abcd(2)).substr(0, 60), true},
      {"torn inside its line end", plain, kHead + good + row(4, 2, 2, 4, 1, abcd(2)).substr(0, row(4, 2, 2, 4, 1, abcd(2)).size() - 1), true},
      {"spoiled rows", plain, kHead + stray + row(4, 2, 2, 5, 1, abcd(), "x") + good, true},
      {"X mode, sets across pieces", x, kHead + run(1, 1, 1) + run(1, 2, 0) + run(2, 1, 0) + run(2, 2, 1) + run(3, 1, 1), true},
      {"a huge field", plain, kHead + row(4, 2, 2, 1, 1, unknown) + row(4, 2, 2, 9, 1, abcd(), huge + ",1,2") + good, false},
      {"the header torn", plain, kHead.substr(0, 30), true},
      {"no archive", plain, "time,mode\r\n" + good, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string want = described(scan_archive(c.content, &c.terms));
    std::vector<std::vector<std::size_t>> splits;
    if (c.every_cut)
      for (std::size_t cut = 0; cut <= c.content.size(); ++cut) splits.push_back({cut});
    std::vector<std::size_t> bytes;
    for (std::size_t cut = 1; cut < c.content.size(); cut += c.every_cut ? 1 : 977) bytes.push_back(cut);
    splits.push_back(bytes);
    for (const auto& cuts : splits) ASSERT_EQ(described(scanned_in_pieces(c.content, c.terms, cuts)), want) << cuts.size();
  }
  // What the whole gives, for the first and the huge case.
  const ArchiveScan rows = scan_archive(kHead + good, &plain);
  EXPECT_EQ(rows.sets.combinations.at(kABCD).sets, 2);
  EXPECT_EQ(rows.last_row, kHead.size() + row(4, 2, 2, 1, 1, abcd()).size());
  const ArchiveScan big = scan_archive(cases[6].content, &plain);
  ASSERT_EQ(big.skipped.size(), 1u);
  EXPECT_EQ(big.skipped[0].why, "25 campi invece di 24");
  EXPECT_EQ(big.sets.combinations.at(kABCD).sets, 2);
}

}  // namespace
