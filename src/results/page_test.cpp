// The results page: the interval, the runs gathered per combination from
// the archive's rows, and the page's text.
#include "results/page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "results/page_stats.h"
#include "unit_support.h"

namespace {

const char* const kHeader =
    "time,mode,matches_per_run,matches_per_combination,entry,run,robot_1,source_1,wins_1,ties_1,"
    "robot_2,source_2,wins_2,ties_2,robot_3,source_3,wins_3,ties_3,robot_4,source_4,wins_4,ties_4,"
    "log_offset,log_length\n";

TEST(Chance, HandComputedCase) {
  // Two combinations of 4 matches, a tie scoring 1/3: wins 2 and losses 2
  // (sum 2, squares 2), then a win and 3 ties (sum 2, squares 4/3). Mean
  // 4/8: 50 %. Within: 2 - 4/4 = 1 and 4/3 - 4/4 = 1/3; the model (all 8
  // as one, a win and a loss more) (13/3 - 25/10) / 9 = 11/54, weighed as
  // one match more: per match (1 + 11/54) / 4 and (1/3 + 11/54) / 4, times
  // 4 matches: 65/54 + 29/54. Variance 10^4 x (94/54) / 8^2; Satterthwaite:
  // (94/54)^2 / (((65/54)^2 + (29/54)^2) / 4) = 94^2 x 4 / 5066 degrees.
  const double tie = 1.0 / 3;
  const std::vector<Cell> cells = {{4, 2, 2}, {4, 1 + 3 * tie, 1 + 3 * tie * tie}};
  const Chance c = chance(cells);
  ASSERT_TRUE(c.known);
  EXPECT_NEAR(c.mean, 50, 1e-9);
  EXPECT_NEAR(c.variance, 1e4 * 94 / 54 / 64, 1e-9);
  EXPECT_NEAR(c.df, 94.0 * 94 * 4 / 5066, 1e-9);
  // Its interval: t for 6 degrees, 2.447, times the standard deviation.
  RobotRuns r;
  for (const Cell& cell : cells) add_cell(r.cells, cell);
  const Interval i = interval(r);
  ASSERT_TRUE(i.known);
  EXPECT_NEAR(i.low, 50 - 2.447 * std::sqrt(1e4 * 94 / 54 / 64), 1e-9);
  EXPECT_NEAR(i.high, 50 + 2.447 * std::sqrt(1e4 * 94 / 54 / 64), 1e-9);

  // One match shows nothing; one match in each of two combinations is
  // measured by the model alone: per match 1/3 (two wins and two losses).
  EXPECT_FALSE(chance({{1, 1, 1}}).known);
  const Chance two = chance({{1, 1, 1}, {1, 0, 0}});
  ASSERT_TRUE(two.known);
  EXPECT_NEAR(two.variance, 1e4 * 2 / 3 / 4, 1e-9);
  // Cut to 0..100.
  RobotRuns wide;
  add_cell(wide.cells, {1, 1, 1});
  add_cell(wide.cells, {1, 0, 0});
  EXPECT_EQ(interval(wide).low, 0.0);
  EXPECT_EQ(interval(wide).high, 100.0);
}

// Five combinations of three matches, all won: the model alone measures
// them, each weighing the same, so the degrees of freedom are 5 x 3 = 15
// exactly; the sums must not make them 14.999... and cost a degree.
TEST(Chance, WholeDegreesOfFreedomStayWhole) {
  RobotRuns r;
  for (int c = 0; c < 5; ++c) add_cell(r.cells, {3, 3, 3});
  const Chance c = chance(r.cells);
  EXPECT_NEAR(c.df, 15, 1e-9);
  EXPECT_EQ(whole_degrees(c.df), 15);
  EXPECT_EQ(whole_degrees(14.999999999999998), 15);
  EXPECT_EQ(whole_degrees(14.99999), 14);
  EXPECT_EQ(whole_degrees(0.5), 1);
  EXPECT_NEAR(interval(r).low, 100 - t975(15) * std::sqrt(c.variance), 1e-9);
  EXPECT_NEAR(t_cdf(2.131, 14.999999999999998), t_cdf(2.131, 15), 1e-15);
}

TEST(Chance, LooksShareTheChanceOfError) {
  EXPECT_NEAR(look_confidence(0.95, 1, 40), 1 - 0.05 / 40, 1e-15);
  EXPECT_NEAR(look_confidence(0.95, 40, 40), 1 - 0.05 / 40, 1e-15);
  EXPECT_NEAR(look_confidence(0.95, 1, 0), 0.975, 1e-15);
  double spent = 0;
  for (int look = 1; look <= 100000; ++look) spent += 1 - look_confidence(0.95, look, 0);
  EXPECT_LT(spent, 0.05);
  EXPECT_GT(spent, 0.0499);
}

TEST(Chance, StudentsDistribution) {
  const struct {
    double t, df, p;
  } cases[] = {{12.706, 1, 0.975}, {4.303, 2, 0.975}, {2.571, 5, 0.975}, {2.447, 6, 0.975}, {2.228, 10, 0.975},
               {2.042, 30, 0.975}, {1.960, 1e7, 0.975}, {2.528, 20, 0.99},  {2.326, 1e7, 0.99}, {1.0, 1, 0.75},
               {0, 3, 0.5},         {-2.447, 6, 0.025}, {2.5, 6.9, 0.9767}};  // a fraction: the df below
  for (const auto& c : cases) EXPECT_NEAR(t_cdf(c.t, c.df), c.p, 5e-4) << c.t << " " << c.df;
  for (double t = -5; t <= 5; t += 0.5) EXPECT_NEAR(t_cdf(t, 7) + t_cdf(-t, 7), 1, 1e-12);
}

TEST(Interval, StudentT) {
  EXPECT_DOUBLE_EQ(t975(1), 12.706);
  EXPECT_DOUBLE_EQ(t975(30), 2.042);
  EXPECT_NEAR(t975(40), 2.021, 1e-9);
  EXPECT_NEAR(t975(50), 2.009, 0.002);
  EXPECT_NEAR(t975(1000000), 1.960, 0.001);
  for (long long df = 1; df < 500; ++df) EXPECT_GE(t975(df), t975(df + 1)) << df;
}

// The fingerprint the rows below give every robot's source, unless they
// name their own.
const char* const kSource = "f0";

class Page : public unit::StateTest {
 protected:
  // The robots, each with the source kSource unless given.
  void robots(const std::vector<std::string>& names, const std::vector<std::string>& own = {}) {
    ts.numrob = static_cast<Int>(names.size());
    ts.limrob = ts.numrob;
    for (std::size_t i = 0; i < names.size(); ++i) ts.srob[i] = names[i] + " ";
    sources = own.empty() ? std::vector<std::string>(names.size(), kSource) : own;
  }
  // A tally that reads the rows with the robots' sources.
  ArchiveTally tally() const {
    ArchiveTally t;
    t.terms = tournament_terms(ts, sources);
    return t;
  }
  // The score table as the archive's rows make it; then the rows again,
  // now against it.
  PageStats standings_from(const std::string& rows) {
    const PageStats stats = read(rows);
    for (int r = 0; r < ts.numrob; ++r)
      ts.data[r] = {static_cast<std::int32_t>(stats.robots[r].matches), static_cast<std::int32_t>(stats.robots[r].wins),
                    static_cast<std::int32_t>(stats.robots[r].ties)};
    return read(rows);
  }
  PageStats read(const std::string& rows) {
    ArchiveTally t = tally();
    read_archive_text(t, kHeader + rows);
    EXPECT_TRUE(t.readable);
    return tally_stats(t, standings_of(ts));
  }
  std::vector<std::string> sources;
};

// A duel row: entry, run, two robots with wins and ties, of n matches.
std::string duel(int n, int entry, int run, const char* a, int wa, int ta, const char* b, int wb, int tb) {
  return ",2," + std::to_string(n) + "," + std::to_string(n) + "," + std::to_string(entry) + "," + std::to_string(run) +
         "," + a + "," + kSource + "," + std::to_string(wa) + "," + std::to_string(ta) + "," + b + "," + kSource + "," +
         std::to_string(wb) + "," + std::to_string(tb) + ",,,,,,,,,,\n";
}

TEST_F(Page, FaceToFaceHeadToHeadAddsUpToEachPairsMatches) {
  ts.f2f = true;
  ts.numinc = 5;
  robots({"alfa.r", "beta.r", "gamma.r"});
  const std::string rows = duel(5, 1, 1, "alfa.r", 3, 1, "beta.r", 1, 1) +
                           duel(5, 2, 1, "gamma.r", 0, 0, "alfa.r", 5, 0) +
                           duel(5, 3, 1, "beta.r", 2, 2, "\"gamma.r\"", 1, 2) +
                           // another tournament's robot, mode and matches: not this one's
                           duel(5, 1, 1, "alfa.r", 5, 0, "delta.r", 0, 0) +
                           ",4,5,5,1,1,alfa.r,f0,1,0,beta.r,f0,1,0,gamma.r,f0,1,0,delta.r,f0,1,0,,\n" +
                           duel(3, 1, 1, "alfa.r", 3, 0, "beta.r", 0, 0) +
                           // torn: never read
                           duel(5, 4, 1, "alfa.r", 0, 0, "beta.r", 5, 0).substr(0, 20);
  const PageStats stats = standings_from(rows);
  EXPECT_EQ(stats.robots[0].matches, 10);
  EXPECT_EQ(stats.robots[0].wins, 8);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      if (r == c) continue;
      const Pair& p = stats.pairs[r][c];
      EXPECT_EQ(p.matches, 5) << r << " vs " << c;
      // The row's losses are the column's wins, and the ties are shared.
      EXPECT_EQ(p.matches - p.wins - p.ties, stats.pairs[c][r].wins) << r << " vs " << c;
      EXPECT_EQ(p.ties, stats.pairs[c][r].ties);
    }
  EXPECT_EQ(stats.pairs[0][1].wins, 3);
  EXPECT_EQ(stats.pairs[0][1].ties, 1);
  const std::string html = page_html(PageView{0, true, {}, "01/01/2025 10:00:00", "t.csv", &stats}, ts, ts.c, ts.data);
  EXPECT_NE(html.find("<td>3 / 1 / 1</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>1 / 1 / 3</td>"), std::string::npos);
}

TEST_F(Page, XModeCountsEachCombinationsWholeSetAndTheOneGrowing) {
  ts.numinc = 1;
  ts.rep = 3;
  robots({"a.r", "b.r", "c.r", "d.r", "e.r"});
  const auto row = [](int entry, int run, int wa, int wb) {
    return ",4,1,3," + std::to_string(entry) + "," + std::to_string(run) + ",a.r,f0," + std::to_string(wa) +
           ",0,b.r,f0,0,0,c.r,f0," + std::to_string(wb) + ",0,d.r,f0,0,1,,\n";
  };
  // Entry 1 of a tournament that died after two runs, then played whole;
  // then a combination in progress at the end.
  const std::string rows = row(1, 1, 1, 0) + row(1, 2, 1, 0) + row(1, 1, 0, 1) + row(1, 2, 0, 1) + row(1, 3, 0, 0) +
                           ",4,1,3,2,1,a.r,f0,1,0,b.r,f0,0,0,c.r,f0,0,0,e.r,f0,0,0,,\n";
  const PageStats stats = read(rows);
  EXPECT_EQ(stats.robots[0].matches, 4);  // 3 of the whole group, 1 in progress
  EXPECT_EQ(stats.robots[0].wins, 1);
  EXPECT_EQ(stats.robots[0].runs, 4);
  EXPECT_EQ(stats.robots[2].wins, 2);
  EXPECT_EQ(stats.robots[3].ties, 3);
  EXPECT_EQ(stats.robots[4].matches, 1);
  // c.r ended two runs with more points than a.r, a.r one.
  EXPECT_EQ(stats.pairs[2][0].more, 2);
  EXPECT_EQ(stats.pairs[0][2].more, 1);
  EXPECT_EQ(stats.pairs[0][2].both, 4);
}

// A four-robot row of n matches a run: the robots with their wins, no tie.
std::string four(int n, int entry, const std::vector<std::string>& names, const std::vector<int>& wins) {
  std::string row = ",4," + std::to_string(n) + "," + std::to_string(n) + "," + std::to_string(entry) + ",1";
  for (std::size_t p = 0; p < 4; ++p) row += "," + names[p] + "," + kSource + "," + std::to_string(wins[p]) + ",0";
  return row + ",,\n";
}

TEST_F(Page, ReadingInPiecesGivesWhatReadingWholeGives) {
  ts.numinc = 2;
  robots({"a.r", "b.r", "c.r", "d.r", "e.r"});
  // The five combinations of five robots, each without one of them.
  const std::vector<std::string> all = {"a.r", "b.r", "c.r", "d.r", "\"e.r\""};
  std::string text = kHeader;
  for (int e = 0; e < 5; ++e) {
    std::vector<std::string> names;
    for (int r = 0; r < 5; ++r)
      if (r != e) names.push_back(all[r]);
    text += four(2, e + 1, names, {e % 3, 0, 1, 0});
  }
  const auto same = [](const ArchiveTally& x, const ArchiveTally& y) {
    const PageStats a = tally_stats(x, standings_of(ts)), b = tally_stats(y, standings_of(ts));
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(a.robots[r].matches, b.robots[r].matches) << r;
      EXPECT_EQ(a.robots[r].wins, b.robots[r].wins) << r;
      EXPECT_DOUBLE_EQ(a.robots[r].cells.matches, b.robots[r].cells.matches) << r;
      EXPECT_DOUBLE_EQ(a.robots[r].cells.sum_sq, b.robots[r].cells.sum_sq) << r;
      EXPECT_DOUBLE_EQ(a.robots[r].cells.own, b.robots[r].cells.own) << r;
    }
  };
  ArchiveTally whole = tally();
  read_archive_text(whole, text);
  EXPECT_EQ(tally_stats(whole, standings_of(ts)).robots[0].matches, 8);
  ArchiveTally pieces = tally();
  for (std::size_t cut : {std::size_t{5}, std::size_t{300}, std::size_t{333}, text.size() - 7, text.size()})
    read_archive_text(pieces, text.substr(0, cut));
  same(whole, pieces);
  // A file cut back, or another file, is read again from its start.
  const std::string cut = text.substr(0, text.find(",4,2,2,4,"));
  read_archive_text(pieces, cut);
  ArchiveTally fresh = tally();
  read_archive_text(fresh, cut);
  same(fresh, pieces);
  EXPECT_EQ(tally_stats(pieces, standings_of(ts)).robots[4].matches, 6);
}

// The page goes on from what start-up read of the archive with the rows
// the tournament appends: the figures of the whole archive read at once.
TEST_F(Page, StartUpsReadAndTheRowsAppendedGiveWhatTheWholeArchiveGives) {
  ts.numinc = 2;
  robots({"a.r", "b.r", "c.r", "d.r", "e.r"});
  const std::string one = four(2, 1, {"a.r", "b.r", "c.r", "d.r"}, {2, 0, 0, 0});
  const std::string two = four(2, 2, {"a.r", "b.r", "c.r", "e.r"}, {1, 0, 1, 0});
  const ArchiveTerms terms = tournament_terms(ts, sources);
  ArchiveTally t;
  continue_tally(t, scan_archive(kHeader + one, &terms), terms);
  ASSERT_TRUE(t.readable);
  EXPECT_EQ(tally_stats(t, standings_of(ts)).robots[0].wins, 2);
  feed_tally(t, two);
  const PageStats fed = tally_stats(t, standings_of(ts)), whole = read(one + two);
  EXPECT_EQ(fed.robots[0].wins, 3);
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(fed.robots[r].matches, whole.robots[r].matches) << r;
    EXPECT_EQ(fed.robots[r].wins, whole.robots[r].wins) << r;
    EXPECT_DOUBLE_EQ(fed.robots[r].cells.sum_sq, whole.robots[r].cells.sum_sq) << r;
    EXPECT_DOUBLE_EQ(fed.robots[r].cells.own, whole.robots[r].cells.own) << r;
    for (int q = 0; q < 5; ++q) EXPECT_EQ(fed.pairs[r][q].more, whole.pairs[r][q].more) << r << " " << q;
  }
  // A tournament played once counts a combination's first set only.
  feed_tally(t, four(2, 3, {"a.r", "b.r", "c.r", "d.r"}, {0, 2, 0, 0}));
  EXPECT_EQ(tally_stats(t, standings_of(ts)).robots[0].wins, 3);
  EXPECT_EQ(tally_stats(t, standings_of(ts)).robots[1].wins, 0);
}

TEST_F(Page, CountsTheSetTheStandingsCountWithTheRobotsSources) {
  ts.numinc = 2;
  robots({"a.r", "b.r", "c.r", "d.r", "e.r"}, {"s0", "s1", "s2", "s3", "s4"});
  // A run of a.r, b.r, c.r and d.r, d.r with that source and wins.
  const auto abcd = [](int entry, const char* source, int wins) {
    return ",4,2,2," + std::to_string(entry) + ",1,a.r,s0,1,0,b.r,s1,0,0,c.r,s2,0,1,d.r," + source + "," +
           std::to_string(wins) + ",0,,\n";
  };
  // Played; played again with d.r changed; then d.r as it was: a new
  // tournament credits the first set, whose sources are the robots' own.
  const std::string rows = abcd(1, "s3", 1) + abcd(1, "s9", 0) +
                           // e.r's source changed: not this tournament's
                           ",4,2,2,2,1,a.r,s0,2,0,b.r,s1,0,0,c.r,s2,0,0,e.r,s8,0,0,,\n";
  ts.data[0] = {2, 1, 0};
  ts.data[1] = {2, 0, 0};
  ts.data[2] = {2, 0, 1};
  ts.data[3] = {2, 1, 0};
  const PageStats stats = read(rows);
  EXPECT_TRUE(stats.matches_standings);
  EXPECT_EQ(stats.robots[3].wins, 1);
  EXPECT_EQ(stats.robots[4].matches, 0);
  const std::string html = page_html(PageView{0, true, {}, "01/01/2025 10:00:00", "t.csv", &stats}, ts, ts.c, ts.data);
  EXPECT_EQ(html.find("non corrisponde"), std::string::npos);
  EXPECT_NE(html.find("intervallo al 95 %</th>"), std::string::npos);
}

TEST_F(Page, StandingsEfficiencyAndIntervalsAndSeparation) {
  ts.numinc = 10;
  robots({"a.r", "b.r", "c.r", "d.r", "e.r"});
  // a.r far ahead in every run; the others close together.
  const std::string rows = four(10, 1, {"a.r", "b.r", "c.r", "d.r"}, {8, 1, 1, 0}) +
                           four(10, 2, {"a.r", "b.r", "c.r", "e.r"}, {9, 0, 1, 0}) +
                           four(10, 3, {"a.r", "b.r", "d.r", "e.r"}, {7, 1, 0, 1}) +
                           four(10, 4, {"a.r", "c.r", "d.r", "e.r"}, {8, 0, 1, 1});
  const PageStats stats = standings_from(rows);
  ASSERT_TRUE(stats.matches_standings);
  const std::string html = page_html(PageView{0, true, {}, "01/01/2025 10:00:00", "t.csv", &stats}, ts, ts.c, ts.data);
  // The standings' efficiency, as the results file prints it.
  EXPECT_NE(html.find("<td>40</td><td>32</td><td>0</td><td>8</td><td>96</td><td>80.00</td>"), std::string::npos);
  // Per combination 8, 9, 7, 8 wins of 10: within 1.6, 0.9, 2.1, 1.6 and
  // the model (33 - 33^2/42) / 41 beside each, over 10: a variance of
  // 10^4 x 6.890 / 40^2, 6.562 squared, and 37.68 degrees of freedom (t of
  // 37: 2.026). The next robot is far below.
  EXPECT_NE(html.find("<td>66.70 &ndash; 93.30</td><td class=\"nome\">separato al 99 %</td>"), std::string::npos);
  EXPECT_NE(html.find("non ancora separato"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("t di Student"), std::string::npos);
  // A score table the archive does not make: no interval is shown.
  ts.data[1][kWon] += 1;
  const PageStats off = read(rows);
  EXPECT_FALSE(off.matches_standings);
  const std::string apart = page_html(PageView{0, true, {}, "01/01/2025 10:00:00", "t.csv", &off}, ts, ts.c, ts.data);
  EXPECT_NE(apart.find("non corrisponde alla classifica"), std::string::npos);
  EXPECT_EQ(apart.find("intervallo al 95 %</th>"), std::string::npos);
}

// In a duel one robot's win is the other's loss; with four, robots that
// tie together in a run of one match are seen to, and in a longer run only
// as often as its totals force.
TEST_F(Page, TheOrderOfTwoRobotsCountsWhatTheyShare) {
  ts.f2f = true;
  ts.numinc = 10;
  robots({"a.r", "b.r"});
  const PageStats duels = read(duel(10, 1, 1, "a.r", 7, 0, "b.r", 3, 0));
  const Difference d = difference(duels, 0, 1);
  EXPECT_NEAR(d.mean, 40, 1e-9);
  EXPECT_NEAR(d.sd, 2 * std::sqrt(chance(duels.robots[0].cells).variance), 1e-9);
  // a's variance 10^4 x (2.1 + 8/33) / 10^2 (the model: (8 - 8^2/12) / 11),
  // twice its sd 30.61: t of
  // 40 / 30.61 at 10 degrees of freedom (9 and the model's one).
  EXPECT_NEAR(d.sd, 2 * std::sqrt(1e4 * (2.1 + 8.0 / 33) / 100), 1e-9);
  EXPECT_NEAR(probability_above(d), t_cdf(40 / d.sd, 10), 1e-12);

  ts.f2f = false;
  robots({"a.r", "b.r", "c.r", "d.r"});
  // a wins, b wins, a and b tie, c and d tie.
  const auto one = [](int run, int wa, int ta, int wb, int tb, int tc, int td) {
    return ",4,1,4,1," + std::to_string(run) + ",a.r,f0," + std::to_string(wa) + "," + std::to_string(ta) + ",b.r,f0," +
           std::to_string(wb) + "," + std::to_string(tb) + ",c.r,f0,0," + std::to_string(tc) + ",d.r,f0,0," +
           std::to_string(td) + ",,\n";
  };
  ts.numinc = 1;
  ts.rep = 4;
  const PageStats x = read(one(1, 1, 0, 0, 0, 0, 0) + one(2, 0, 0, 1, 0, 0, 0) + one(3, 0, 1, 0, 1, 0, 0) +
                           one(4, 0, 0, 0, 0, 1, 1));
  ts.numinc = 4;
  ts.rep = 1;
  const PageStats plain = read(",4,4,4,1,1,a.r,f0,1,1,b.r,f0,1,1,c.r,f0,0,1,d.r,f0,0,1,,\n");
  const double tie = 1.0 / 3;
  EXPECT_NEAR(x.pairs[0][1].shared.products, tie * tie, 1e-12);
  EXPECT_EQ(x.pairs[0][2].shared.products, 0);
  EXPECT_EQ(plain.pairs[0][1].shared.products, 0);  // the totals allow that they never tied together
  EXPECT_EQ(plain.pairs[0][1].shared.sum_a, x.pairs[0][1].shared.sum_a);
  EXPECT_GT(difference(plain, 0, 1).sd, difference(x, 0, 1).sd);
}

// The runs of one combination may name its robots in other orders (a run
// started in the same second as another of its combination is reordered):
// each robot's matches there are the same whatever the order.
TEST_F(Page, ACombinationsRunsCountWhateverTheirOrder) {
  ts.numinc = 1;
  ts.rep = 3;
  robots({"a.r", "b.r", "c.r", "d.r"});
  const auto run = [](int n, const std::vector<std::string>& names, const std::vector<int>& wins,
                      const std::vector<int>& ties) {
    std::string row = ",4,1,3,1," + std::to_string(n);
    for (std::size_t p = 0; p < 4; ++p)
      row += "," + names[p] + "," + kSource + "," + std::to_string(wins[p]) + "," + std::to_string(ties[p]);
    return row + ",,\n";
  };
  const std::vector<std::string> abcd = {"a.r", "b.r", "c.r", "d.r"}, dcba = {"d.r", "c.r", "b.r", "a.r"};
  // a wins; b and c tie; d wins.
  const PageStats same = read(run(1, abcd, {1, 0, 0, 0}, {0, 0, 0, 0}) + run(2, abcd, {0, 0, 0, 0}, {0, 1, 1, 0}) +
                              run(3, abcd, {0, 0, 0, 1}, {0, 0, 0, 0}));
  const PageStats mixed = read(run(1, abcd, {1, 0, 0, 0}, {0, 0, 0, 0}) + run(2, dcba, {0, 0, 0, 0}, {0, 1, 1, 0}) +
                               run(3, dcba, {1, 0, 0, 0}, {0, 0, 0, 0}));
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(mixed.robots[r].cells.matches, 3) << r;
    EXPECT_DOUBLE_EQ(mixed.robots[r].cells.sum, same.robots[r].cells.sum) << r;
    EXPECT_DOUBLE_EQ(mixed.robots[r].cells.sum_sq, same.robots[r].cells.sum_sq) << r;
    EXPECT_DOUBLE_EQ(mixed.robots[r].cells.own, same.robots[r].cells.own) << r;
    for (int q = 0; q < 4; ++q)
      EXPECT_DOUBLE_EQ(mixed.pairs[r][q].shared.products, same.pairs[r][q].shared.products) << r << " " << q;
  }
  EXPECT_NEAR(same.pairs[1][2].shared.products, 1.0 / 9, 1e-12);
}

TEST_F(Page, WithoutArchiveStandingsProgressAndWhatNeedsIt) {
  ts.numinc = 3;
  ts.dirstring = "finale<2>";
  robots({"a&b.r", "<i>.r", "caf\xe9.r", "ok\xc3\xa9.r"});
  ts.data[0] = {3, 2, 1};
  ts.data[1] = {3, 0, 1};
  ts.c = 0;
  const std::string html = page_html(PageView{4, false, {90, 3, 12, 4}, "01/01/2025 10:00:00", "", nullptr}, ts, ts.c, ts.data);
  EXPECT_NE(html.find("richiedono l'archivio dei risultati (-a=FILE"), std::string::npos);
  EXPECT_NE(html.find("Torneo finale&lt;2&gt;"), std::string::npos);
  EXPECT_NE(html.find(">a&amp;b.r<"), std::string::npos);
  EXPECT_NE(html.find(">&lt;i&gt;.r<"), std::string::npos);
  EXPECT_NE(html.find(">caf&#xFFFD;.r<"), std::string::npos);
  EXPECT_NE(html.find(">ok\xc3\xa9.r<"), std::string::npos);
  EXPECT_NE(html.find("Risultati dopo 1 incontri su 4 (25 %)"), std::string::npos);
  EXPECT_NE(html.find("<dd>1 su 4 (25 %)</dd>"), std::string::npos);  // entries
  EXPECT_NE(html.find("<dd>1 su 12 (8 %)</dd>"), std::string::npos);  // matches: 6 robot matches, 4 to a match
  EXPECT_NE(html.find("Trascorso 0:01:30  -  "), std::string::npos);
  EXPECT_NE(html.find("mancano circa 0:04:30"), std::string::npos);
  EXPECT_EQ(html.find("Confronti diretti"), std::string::npos);
}

std::string file_text(const std::string& path) {
  std::string text;
  if (std::FILE* fp = std::fopen(path.c_str(), "rb")) {
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, fp)) > 0;) text.append(block, n);
    std::fclose(fp);
  }
  return text;
}

// A refresh that comes within a second of the last page leaves its page
// due; written later, that page shows the refresh that left it, not the
// entries counted since.
TEST_F(Page, APageLeftDueShowsTheRefreshThatLeftIt) {
  unit::ScratchDir dir;
  const std::string path = dir.path() + "/t.html";
  ts.f2f = true;
  ts.numinc = 3;
  robots({"a.r", "b.r"});
  ResultsPage page;
  ResultsPage::Clock::time_point now{};
  page.set_clock([&now] { return now; });
  page.start(path, "", std::nullopt, false, 0);
  const RoundSums no_rounds;
  ts.data[0] = {3, 2, 0};
  ts.data[1] = {3, 1, 0};
  ASSERT_FALSE(page.refresh(ts, {10, 0, ts.data}, false, no_rounds, {}));
  const std::string first = file_text(path);
  EXPECT_NE(first.find("Risultati dopo 1 incontri su 10"), std::string::npos);
  EXPECT_EQ(page.due_ms(), -1);

  now += std::chrono::milliseconds(200);
  ts.c = 1;
  ts.data[0] = {6, 5, 0};
  ASSERT_FALSE(page.refresh(ts, {10, ts.c, ts.data}, false, no_rounds, {}));
  EXPECT_EQ(file_text(path), first) << "left due";
  EXPECT_EQ(page.due_ms(), 800);
  ASSERT_FALSE(page.write_due(ts, {}));
  EXPECT_EQ(file_text(path), first) << "not yet";

  // The next entry is counted before the page's time comes.
  ts.c = 2;
  ts.data[0] = {9, 8, 0};
  now += std::chrono::milliseconds(800);
  EXPECT_EQ(page.due_ms(), 0);
  ASSERT_FALSE(page.write_due(ts, {}));
  const std::string due = file_text(path);
  EXPECT_NE(due.find("Risultati dopo 2 incontri su 10 (20 %)"), std::string::npos);
  EXPECT_NE(due.find("<td>6</td><td>5</td><td>0</td><td>1</td>"), std::string::npos);
  EXPECT_EQ(due.find("<td>9</td>"), std::string::npos);
  EXPECT_EQ(page.due_ms(), -1);

  // The end is written at once, whenever it comes.
  ASSERT_FALSE(page.refresh(ts, {0, ts.c, ts.data}, true, no_rounds, {}));
  EXPECT_NE(file_text(path).find("<td>9</td><td>8</td>"), std::string::npos);
}

// A page that cannot be written says so with its name.
TEST_F(Page, APageThatCannotBeWrittenIsAFailure) {
  robots({"a.r", "b.r"});
  ResultsPage page;
  page.start("/nonexistent-dir/t.html", "", std::nullopt, false, 0);
  const std::optional<Failure> failed = page.refresh(ts, {0, 0, ts.data}, true, RoundSums{}, {});
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->message, "Errore nella scrittura della pagina dei risultati\n");
  EXPECT_EQ(failed->cause, "/nonexistent-dir/t.html: No such file or directory");
  EXPECT_FALSE(check_page_file(""));
  ASSERT_TRUE(check_page_file("/nonexistent-dir/t.html"));
}

TEST(HtmlEscape, TextThatIsNoText) {
  EXPECT_EQ(html_escape("a'\"<>&"), "a&#39;&quot;&lt;&gt;&amp;");
  EXPECT_EQ(html_escape("\x01\x7f"), "&#xFFFD;&#xFFFD;");
  EXPECT_EQ(html_escape("\xc2\x85"), "&#xFFFD;&#xFFFD;");           // a C1 control
  EXPECT_EQ(html_escape("\xed\xa0\x80"), "&#xFFFD;&#xFFFD;&#xFFFD;");  // a surrogate
  EXPECT_EQ(html_escape("\xe2\x82\xac \xf0\x9f\xa4\x96"), "\xe2\x82\xac \xf0\x9f\xa4\x96");
  EXPECT_EQ(html_escape("\xe2\x82"), "&#xFFFD;&#xFFFD;");
}

}  // namespace
