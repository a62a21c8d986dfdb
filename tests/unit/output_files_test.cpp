// Files written whole: write_whole's steps and write_output's choice
// between a replacement and a write in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "results/standings.h"
#include "unit_support.h"

namespace {

std::string content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool is_link(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

auto puts_text(const char* text) {
  return [text](std::FILE* fp) { std::fputs(text, fp); };
}

TEST(WriteWhole, ReplacesTheFileAndLeavesNoNewOne) {
  unit::ScratchDir dir;
  const std::string path = dir.file("out.txt", "old\n");
  std::string failed = "untouched";
  ASSERT_TRUE(platform::write_whole(path, puts_text("new\n"), &failed));
  EXPECT_EQ(content(path), "new\n");
  EXPECT_FALSE(exists(path + ".new"));
  EXPECT_EQ(failed, "untouched");
}

// The cause names the step's file: path.new while it is written, path for
// the rename; the file before it stays, and no path.new is left.
TEST(WriteWhole, AFailureNamesItsFile) {
  unit::ScratchDir dir;
  const std::string path = dir.file("out.txt", "old\n");
  ASSERT_EQ(::mkdir((path + ".new").c_str(), 0777), 0);
  std::string failed;
  EXPECT_FALSE(platform::write_whole(path, puts_text("new\n"), &failed));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(failed, path + ".new");
  EXPECT_EQ(content(path), "old\n");

  const std::string busy = dir.path() + "/busy";
  ASSERT_EQ(::mkdir(busy.c_str(), 0777), 0);
  dir.file("busy/inside", "");
  EXPECT_FALSE(platform::write_whole(busy, puts_text("new\n"), &failed));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(failed, busy);
  EXPECT_FALSE(exists(busy + ".new"));
}

// A missing file and a regular one are replaced; the user's own link is
// written through, so the link stays and its target takes the text.
TEST(WriteOutput, ReplacesFilesAndWritesThroughTheUsersLinks) {
  unit::ScratchDir dir;
  const std::string missing = dir.path() + "/missing.sco";
  ASSERT_TRUE(write_output(missing, "one\n"));
  EXPECT_EQ(content(missing), "one\n");

  const std::string regular = dir.file("regular.sco", "old\n");
  ASSERT_TRUE(write_output(regular, "two\n"));
  EXPECT_EQ(content(regular), "two\n");

  const std::string target = dir.file("target.sco", "old\n");
  const std::string link = dir.path() + "/link.sco";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  ASSERT_TRUE(write_output(link, "three\n"));
  EXPECT_TRUE(is_link(link));
  EXPECT_EQ(content(target), "three\n");

  for (const std::string& path : {missing, regular, link}) EXPECT_FALSE(exists(path + ".new")) << path;
}

}  // namespace
