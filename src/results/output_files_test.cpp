// Files written whole: write_whole's steps and write_output's choice
// between a replacement and a write in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The names in dir but the one given.
std::vector<std::string> others_in(const std::string& dir, const std::string& but) {
  std::vector<std::string> names;
  EXPECT_TRUE(platform::list_dir(dir, names));
  std::erase(names, but);
  return names;
}

mode_t mode_of(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(WriteWhole, ReplacesTheFileAndLeavesNoTemporary) {
  unit::ScratchDir dir;
  const std::string path = dir.file("out.txt", "old\n");
  std::string failed = "untouched";
  ASSERT_TRUE(platform::write_whole(path, puts_text("new\n"), &failed));
  EXPECT_EQ(content(path), "new\n");
  EXPECT_EQ(others_in(dir.path(), "out.txt"), std::vector<std::string>{});
  EXPECT_EQ(failed, "untouched");
}

// Whatever the umask: a file for the user alone is 0600, and one for others
// too is what the umask leaves of 0666.
TEST(WriteWhole, GivesTheFileItsReaders) {
  unit::ScratchDir dir;
  const mode_t before = ::umask(0);
  const std::string own = dir.path() + "/own.dat", shared = dir.path() + "/shared.sco";
  EXPECT_TRUE(platform::write_whole(own, puts_text("x\n"), nullptr, platform::Readers::owner));
  EXPECT_TRUE(platform::write_whole(shared, puts_text("x\n")));
  ::umask(027);
  const std::string masked = dir.path() + "/masked.sco";
  EXPECT_TRUE(platform::write_whole(masked, puts_text("x\n")));
  ::umask(before);
  EXPECT_EQ(mode_of(own), 0600u);
  EXPECT_EQ(mode_of(shared), 0666u);
  EXPECT_EQ(mode_of(masked), 0640u);
}

// A name planted where a fixed temporary name used to be is neither
// written nor followed.
TEST(WriteWhole, UsesNoNameAnotherCouldPlant) {
  unit::ScratchDir dir;
  const std::string path = dir.file("out.txt", "old\n");
  const std::string victim = dir.file("victim", "keep\n");
  ASSERT_EQ(::symlink(victim.c_str(), (path + ".new").c_str()), 0);
  ASSERT_TRUE(platform::write_whole(path, puts_text("new\n")));
  EXPECT_EQ(content(path), "new\n");
  EXPECT_EQ(content(victim), "keep\n");
}

// The cause names the step's file: the temporary while it is made or
// written, path for the rename; the file before it stays, and no temporary
// is left.
TEST(WriteWhole, AFailureNamesItsFile) {
  unit::ScratchDir dir;
  const std::string nowhere = dir.path() + "/missing/out.txt";
  std::string failed;
  EXPECT_FALSE(platform::write_whole(nowhere, puts_text("new\n"), &failed));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(failed, nowhere + ".XXXXXX");

  const std::string busy = dir.path() + "/busy";
  ASSERT_EQ(::mkdir(busy.c_str(), 0777), 0);
  dir.file("busy/inside", "");
  EXPECT_FALSE(platform::write_whole(busy, puts_text("new\n"), &failed));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(failed, busy);
  EXPECT_EQ(others_in(dir.path(), "busy"), std::vector<std::string>{});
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
