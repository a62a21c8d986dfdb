// The rows the archive writes for the runs it is handed.
#include "results/archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/records.h"
#include "results/archive_rows.h"
#include "text/csv.h"
#include "unit_support.h"

namespace {

// An archive file of a scratch directory, open as a tournament holds it,
// with a fresh archive record; robot r's group is "r<r>.r" and "s<r>".
class ArchiveRows : public unit::StateTest {
 protected:
  unit::ScratchDir dir;
  Archive archive;
  int fd = -1;

  void SetUp() override {
    unit::StateTest::SetUp();
    const std::string name = dir.file("arch.csv", "");
    fd = platform::open_records(name, false);
    ASSERT_GE(fd, 0);
    std::string refusal;
    const int lock = platform::open_records_lock(name, refusal);
    ASSERT_GE(lock, 0) << refusal;
    std::vector<std::string> groups;
    for (int r = 0; r < 5; ++r) groups.push_back("\"r" + std::to_string(r) + ".r\",s" + std::to_string(r));
    archive.hold(name, fd, lock, groups);
  }
  // The row of a run of entry number, numinc matches a run and rep runs.
  void run(const signed char* entry, const std::array<RunResult, 4>& results, int robots, LogPlace place,
           long long number, Int numinc, Int rep = 1) {
    EXPECT_FALSE(archive.run({entry, results, robots, place, number, numinc, rep}));
  }
  // The archive's rows as fields, without the time.
  std::vector<std::vector<std::string>> rows() {
    std::string content;
    EXPECT_TRUE(platform::read_records(fd, content));
    std::vector<std::vector<std::string>> out;
    std::size_t at = 0;
    for (std::vector<std::string> f; csv::next_line(content, at, f) == csv::Line::whole;) {
      const RowFields views(f.begin(), f.end());
      EXPECT_FALSE(row_fault(views)) << *row_fault(views);
      f.erase(f.begin());
      out.push_back(f);
    }
    return out;
  }
};

TEST_F(ArchiveRows, OneRowPerRunWithItsGroupsAndLogPlace) {
  // Entry 6: 4 entries played before, the second of this run.
  const signed char entry[4] = {3, 0, 4, 1};
  run(entry, {{{1, 0}, {0, 2}, {2, 1}, {0, 0}}}, 4, LogPlace{120, 80}, 6, 3);
  const signed char duel[2] = {2, 4};
  run(duel, {{{3, 0}, {0, 0}}}, 2, LogPlace{}, 6, 3);
  const std::vector<std::vector<std::string>> want = {
      {"4", "3", "3", "6", "1", "r3.r", "s3", "1", "0", "r0.r", "s0", "0", "2", "r4.r", "s4", "2", "1", "r1.r", "s1",
       "0", "0", "120", "80"},
      {"2", "3", "3", "6", "2", "r2.r", "s2", "3", "0", "r4.r", "s4", "0", "0", "", "", "", "", "", "", "", "", "",
       ""},
  };
  EXPECT_EQ(rows(), want);
}

// In X mode the runs of one combination are numbered from 1 and written
// together after the last.
TEST_F(ArchiveRows, XModeRunsAreHeldUntilTheLast) {
  const signed char entry[4] = {0, 1, 2, 3};
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(rows().size(), 0u) << "before run " << n;
    run(entry, {{{1, 0}, {0, 0}, {0, 0}, {0, 0}}}, 4, LogPlace{}, 1, 1, 3);
  }
  std::vector<std::vector<std::string>> got = rows();
  ASSERT_EQ(got.size(), 3u);
  for (int run = 0; run < 3; ++run) {
    EXPECT_EQ(got[run][2], "3");
    EXPECT_EQ(got[run][4], std::to_string(run + 1));
  }
  // The next entry's first run is held again, and closing writes it.
  run(entry, {{{0, 0}, {1, 0}, {0, 0}, {0, 0}}}, 4, LogPlace{}, 2, 1, 3);
  EXPECT_EQ(rows().size(), 3u);
  EXPECT_TRUE(archive.holding());
  std::string written;
  EXPECT_FALSE(archive.close(&written));
  EXPECT_EQ(written.substr(written.find(',')), ",4,1,3,2,1,\"r0.r\",s0,0,0,\"r1.r\",s1,1,0,\"r2.r\",s2,0,0,\"r3.r\",s3,0,0,,\r\n");
  EXPECT_FALSE(archive.is_open());
}

}  // namespace

namespace {

// A schedule of five robots a.r to e.r with the archive rows given, each
// row a run of two matches of four robots (by index) with their wins.
class ArchiveCredit : public ::testing::Test {
 protected:
  void SetUp() override {
    t.numrob = 5;
    t.numinc = 2;
    for (int r = 0; r < 5; ++r) t.srob[r] = std::string(1, static_cast<char>('a' + r)) + ".r ";
  }
  std::string row(int entry, const std::array<int, 4>& robots, const std::array<int, 4>& wins) const {
    std::string text = ",4,2,2," + std::to_string(entry) + ",1";
    for (int p = 0; p < 4; ++p)
      text += "," + t.srob[robots[p]].substr(0, 3) + ",s," + std::to_string(wins[p]) + ",0";
    return text + ",,\n";
  }
  ArchiveScan scan(const std::string& rows) const {
    const ArchiveTerms terms = tournament_terms(t, std::vector<std::string>(5, "s"));
    return scan_archive(std::string(kArchiveHeader) + "\n" + rows, &terms);
  }
  TournamentState t;
  // Entries a b c d, a b c e, b c d e.
  const std::vector<signed char> schedule{0, 1, 2, 3, 0, 1, 2, 4, 1, 2, 3, 4};
};

// The combinations the archive holds leave the schedule, the others keep
// their order, and each credited one counts its first set.
TEST_F(ArchiveCredit, TakesWhatTheArchiveHoldsOffTheSchedule) {
  const ArchiveScan held = scan(row(1, {0, 1, 2, 3}, {2, 0, 0, 0}) + row(2, {3, 2, 1, 0}, {0, 0, 0, 2}) +
                                row(3, {1, 2, 3, 4}, {0, 1, 1, 0}));
  Found<ScheduleCredit> credit = credit_schedule(schedule.data(), 3, 4, held, false, "a.csv");
  ASSERT_TRUE(credit);
  EXPECT_EQ(credit->left, 1u);
  EXPECT_EQ(credit->kept, std::vector<signed char>({0, 1, 2, 4}));
  EXPECT_EQ(credit->bias, 2);
  EXPECT_EQ(credit->round, 0);
  EXPECT_EQ(credit->added[0], (std::array<std::int32_t, 3>{2, 2, 0})) << "the first set only";
  EXPECT_EQ(credit->added[2], (std::array<std::int32_t, 3>{4, 1, 0}));
  EXPECT_TRUE(credit->round_sets.empty());

  std::vector<signed char> table = schedule;
  ScoreTable data{};
  std::int32_t bias = 0;
  Int round = 1;
  RoundSums rounds;
  apply_credit(*credit, 4, {table, data, bias, round, rounds});
  EXPECT_EQ(std::vector<signed char>(table.begin(), table.begin() + 4), credit->kept);
  EXPECT_EQ(data[2], credit->added[2]);
  EXPECT_EQ(bias, 2);
  EXPECT_EQ(round, 1);
}

// In rounds every complete round counts, the round goes on with the
// combinations a set behind; a combination two behind cannot be filled in.
TEST_F(ArchiveCredit, InRoundsEveryWholeRoundCounts) {
  const std::string two_of_abcd = row(1, {0, 1, 2, 3}, {2, 0, 0, 0}) + row(4, {0, 1, 2, 3}, {0, 2, 0, 0});
  Found<ScheduleCredit> gap = credit_schedule(schedule.data(), 3, 4, scan(two_of_abcd), true, "a.csv");
  ASSERT_FALSE(gap);
  EXPECT_EQ(gap.failure().message, "");
  EXPECT_EQ(gap.failure().cause,
            "a.csv: un torneo a giri vuole giri interi, e qui gli incontri hanno da 0 a 2 serie complete");

  Found<ScheduleCredit> credit = credit_schedule(
      schedule.data(), 3, 4, scan(two_of_abcd + row(2, {0, 1, 2, 4}, {1, 1, 0, 0}) + row(3, {1, 2, 3, 4}, {0, 0, 0, 2})),
      true, "a.csv");
  ASSERT_TRUE(credit);
  EXPECT_EQ(credit->kept, std::vector<signed char>({0, 1, 2, 4, 1, 2, 3, 4}));
  EXPECT_EQ(credit->left, 2u);
  EXPECT_EQ(credit->round, 2);
  EXPECT_EQ(credit->bias, 3 + 1) << "a whole round and the entry of round 2 played";
  EXPECT_EQ(credit->added[0], (std::array<std::int32_t, 3>{6, 3, 0}));
  EXPECT_EQ(credit->round_sets.size(), 3u);
  std::vector<signed char> table = schedule;
  ScoreTable data{};
  std::int32_t bias = 0;
  Int round = 1;
  RoundSums rounds;
  apply_credit(*credit, 4, {table, data, bias, round, rounds});
  EXPECT_EQ(round, 2);
  EXPECT_EQ(rounds.combinations.size(), 3u);
  EXPECT_EQ(rounds.combinations.at(0b1111).runs, 2);
}

}  // namespace
