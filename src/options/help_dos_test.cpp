// The DOS build's help: its own wording, and no line for what it does not
// do (-q, -b, -j, -e, E=), though it knows those switches and lines.
#include <gtest/gtest.h>

#include "option_items.h"
#include "qzl/state.h"
#include "setup/cmdline.h"
#include "setup/options.h"

namespace {
// The tournament record this test plays with.
TournamentState ts;
}  // namespace

namespace {

TEST(DosHelp, PagesAsEver) { EXPECT_EQ(unit::help_pages(), unit::file_text(QZL_FIXTURES "/unit/dos_help_pages.txt")); }

TEST(DosHelp, ListsEveryRowOfTheBuild) {
  EXPECT_EQ(unit::help_items(unit::help_pages()), unit::table_items());
  for (const char* absent : {"-q", "-b", "-j", "-e", "E"}) EXPECT_FALSE(unit::table_items().count(absent)) << absent;
}

// A switch of the Linux build alone is neither unknown nor acted on.
TEST(DosHelp, LinuxSwitchesAreKnownAndIgnored) {
  ts = TournamentState{};
  std::string args[] = {"Quarzel", "-q", "-b", "-j=4"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(apply_arguments(ts, 4, argv).shown);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(ts.quiet);
  EXPECT_FALSE(ts.progress);
  EXPECT_EQ(ts.jobs, 1);
}

}  // namespace
