// The lock file's record of what the program made in its directory.
#include "setup/made_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kNames = {"jedi12.r", "a.pr", "a.r"};

TEST(MadeEntries, ARecordReadsBackItsNames) {
  const MadeEntries made = read_made_entries(made_entries_text(kNames));
  EXPECT_TRUE(made.recorded);
  EXPECT_EQ(made.names, kNames);
  EXPECT_TRUE(read_made_entries(made_entries_text({})).names.empty());
}

// A kill between the write over a longer record and the cut leaves the
// new record followed by the old one's rest.
TEST(MadeEntries, WhatFollowsTheRecordIsNotRead) {
  const std::string longer = made_entries_text({"b.r", "c.r", "d.r", "e.r", "f.r"});
  std::string text = made_entries_text({"x.r"});
  text += longer.substr(text.size());
  EXPECT_EQ(read_made_entries(text).names, std::vector<std::string>{"x.r"});
}

// An empty lock file is an earlier version's; anything but a whole record
// names nothing.
TEST(MadeEntries, OnlyAWholeRecordNamesEntries) {
  const std::string whole = made_entries_text(kNames);
  struct Case {
    std::string text;
    bool recorded;
  };
  const Case cases[] = {
      {"", false},
      {whole.substr(0, whole.size() - 1), true},  // the end line without its line end
      {whole.substr(0, whole.size() - 2), true},  // cut before the end line
      {whole.substr(0, 10), true},
      {"jedi12.r\n.\n", true},                     // no head
      {"x" + whole, true},
  };
  for (const Case& c : cases) {
    const MadeEntries made = read_made_entries(c.text);
    EXPECT_EQ(made.recorded, c.recorded) << c.text;
    EXPECT_TRUE(made.names.empty()) << c.text;
  }
}

}  // namespace
