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

  void SetUp() override {
    unit::StateTest::SetUp();
    archive_state = ArchiveState{};
    ts.archive = dir.file("arch.csv", "");
    ts.farchive = platform::open_records(ts.archive, false);
    ASSERT_GE(ts.farchive, 0);
    std::string refusal;
    archive_state.lock = platform::open_records_lock(ts.archive, refusal);
    ASSERT_GE(archive_state.lock, 0) << refusal;
    for (int r = 0; r < 5; ++r)
      archive_state.groups[r] = "\"r" + std::to_string(r) + ".r\",s" + std::to_string(r);
    ts.numrob = 5;
  }
  void TearDown() override {
    platform::close_records(ts.farchive);
    platform::close_records(archive_state.lock);
    ts.farchive = -1;
    archive_state = ArchiveState{};
    unit::StateTest::TearDown();
  }
  // The archive's rows as fields, without the time.
  std::vector<std::vector<std::string>> rows() {
    std::string content;
    EXPECT_TRUE(platform::read_records(ts.farchive, content));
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
  ts.numinc = 3;
  ts.bias = 4;
  ts.c = 1;
  const signed char entry[4] = {3, 0, 4, 1};
  archive_run(entry, {{{1, 0}, {0, 2}, {2, 1}, {0, 0}}}, 4, LogPlace{120, 80});
  const signed char duel[2] = {2, 4};
  archive_run(duel, {{{3, 0}, {0, 0}}}, 2, LogPlace{});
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
  ts.numinc = 1;
  ts.rep = 3;
  const signed char entry[4] = {0, 1, 2, 3};
  for (int run = 1; run <= 3; ++run) {
    EXPECT_EQ(rows().size(), 0u) << "before run " << run;
    archive_run(entry, {{{1, 0}, {0, 0}, {0, 0}, {0, 0}}}, 4, LogPlace{});
  }
  std::vector<std::vector<std::string>> got = rows();
  ASSERT_EQ(got.size(), 3u);
  for (int run = 0; run < 3; ++run) {
    EXPECT_EQ(got[run][2], "3");
    EXPECT_EQ(got[run][4], std::to_string(run + 1));
  }
  // The next entry's first run is held again, and closing writes it.
  ts.c = 1;
  archive_run(entry, {{{0, 0}, {1, 0}, {0, 0}, {0, 0}}}, 4, LogPlace{});
  EXPECT_EQ(rows().size(), 3u);
  EXPECT_FALSE(archive_state.held.empty());
}

}  // namespace
