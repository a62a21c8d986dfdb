// A journal that may not be applied is a fault of the save file, handed back.
#include "setup/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "unit_support.h"

namespace {

class Journal : public unit::StateTest {};

TEST_F(Journal, OneOthersMayWriteIsRefused) {
  unit::ScratchDir start;
  ts.dirstring = "gara";
  start.file("gara.jnl", journal_head("ab"));
  ::chmod((start.path() + "/gara.jnl").c_str(), 0664);
  unit::InDir here(start.path());
  Found<Count> k = apply_journal(5);
  ASSERT_FALSE(k);
  EXPECT_EQ(k.failure().message, "\nErrore nel file .dat\n");
  EXPECT_EQ(k.failure().cause, "gara.jnl: altri utenti possono scriverlo (permessi 0664): non lo applico");
}

// No journal, or one of another save file: every entry is still to play.
TEST_F(Journal, NoneOrAnotherSaveFilesLeavesTheEntries) {
  unit::ScratchDir start;
  ts.dirstring = "gara";
  unit::InDir here(start.path());
  Found<Count> none = apply_journal(5);
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, 5);
  start.file("gara.jnl", journal_head("ab") + "1 -1 -1 0:1:1:0\n");
  ::chmod((start.path() + "/gara.jnl").c_str(), 0600);
  Found<Count> other = apply_journal(5);
  ASSERT_TRUE(other);
  EXPECT_EQ(*other, 5);
}

}  // namespace
