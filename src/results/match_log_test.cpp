// The log's syncs before a save: a log that cannot be put on the disk is
// said once, when the program ends, however many saves find it so.
#include "results/match_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
// A log that no sync can put on a disk: the write end of a pipe.
std::FILE* unsyncable_log() {
  int fds[2];
  if (::pipe(fds) != 0) return nullptr;
  ::close(fds[0]);
  return ::fdopen(fds[1], "w");
}

// Three saves' syncs of the log held as name from fp, then the exit.
void three_saves(std::FILE* fp) {
  if (!fp) std::exit(2);
  MatchLog log;
  log.hold("torneo.log", fp);
  for (int save = 0; save < 3; ++save) log.sync_for_save();
  std::exit(0);
}
}  // namespace

TEST(MatchLogSync, AnUnsyncableLogIsSaidOnceAtTheExit) {
  EXPECT_EXIT(three_saves(unsyncable_log()), ::testing::ExitedWithCode(0),
              "^qzl: torneo\\.log: non scritto sul disco: [^\n]+\n$");
}

TEST(MatchLogSync, ALogOnTheDiskSaysNothing) {
  EXPECT_EXIT(three_saves(std::tmpfile()), ::testing::ExitedWithCode(0), "^$");
}
