// The journal applied to a save file just read: the entries it completes
// come off the table and are counted; one that may not be applied is a
// fault of the save file, handed back.
#include "setup/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "results/round_sums.h"
#include "unit_support.h"

namespace {

class Journal : public unit::StateTest {
 protected:
  void SetUp() override {
    unit::StateTest::SetUp();
    s_ = TournamentState{};
    s_.dirstring = "gara";
    s_.numrob = 5;
    s_.in = {0, 1, 2, 3, 0, 1, 2, 4, 0, 1, 3, 4};
  }
  // The journal's text beside the save file, owner-only unless mode says.
  void write_journal(const std::string& text, unsigned mode = 0600) {
    start_.file("gara.jnl", text);
    ::chmod((start_.path() + "/gara.jnl").c_str(), mode);
  }
  unit::ScratchDir start_;
  TournamentState s_;
  RoundSums rounds_;
};

TEST_F(Journal, OneOthersMayWriteIsRefused) {
  write_journal(journal_head("ab"), 0664);
  unit::InDir here(start_.path());
  Found<Count> k = apply_journal(s_, rounds_, 3);
  ASSERT_FALSE(k);
  EXPECT_EQ(k.failure().message, "\nErrore nel file .dat\n");
  EXPECT_EQ(k.failure().cause, "gara.jnl: altri utenti possono scriverlo (permessi 0664): non lo applico");
}

// No journal, or one of another save file: every entry is still to play.
TEST_F(Journal, NoneOrAnotherSaveFilesLeavesTheEntries) {
  unit::InDir here(start_.path());
  Found<Count> none = apply_journal(s_, rounds_, 3);
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, 3);
  start_.file("gara.dat", "salvato\n");
  write_journal(journal_head("ab") + "1 -1 -1 0:1:1:0 1:1:0:0 2:1:0:0 3:1:0:1\n");
  Found<Count> other = apply_journal(s_, rounds_, 3);
  ASSERT_TRUE(other);
  EXPECT_EQ(*other, 3);
  EXPECT_EQ(s_.data[0][kPlayed], 0);
}

// The lines that follow the done count are applied in order; the first
// that does not, and a line torn by a power cut, end the journal.
TEST_F(Journal, TheLinesThatFollowComeOffTheTable) {
  start_.file("gara.dat", "salvato\n");
  unit::InDir here(start_.path());
  long long bytes = 0;
  const std::string head = journal_head(save_file_fingerprint("gara", bytes));
  EXPECT_EQ(bytes, 8);
  const std::string first = "1 -1 -1 0:5:1:2 1:5:2:1 2:5:1:0 3:5:1:1\n";
  const std::string second = "2 -1 -1 0:5:0:0 1:5:0:0 2:5:0:0 4:5:5:0\n";
  for (const std::string tail : {"2 -1 -1 0:5:0", "9 -1 -1 0:5:0:0 1:5:0:0 3:5:0:0 4:5:5:0\n"}) {
    SetUp();
    write_journal(head + first + second + tail);
    Found<Count> k = apply_journal(s_, rounds_, 3);
    ASSERT_TRUE(k);
    EXPECT_EQ(*k, 1);
    EXPECT_EQ(s_.bias, 2);
    EXPECT_EQ(s_.data[0], (std::array<std::int32_t, 3>{10, 1, 2}));
    EXPECT_EQ(s_.data[4], (std::array<std::int32_t, 3>{5, 5, 0}));
    EXPECT_EQ(std::vector<signed char>(s_.in.begin(), s_.in.begin() + 4), (std::vector<signed char>{0, 1, 3, 4}));
  }
}

}  // namespace
