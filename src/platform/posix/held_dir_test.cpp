// Names reached through a directory held open: after the directory is
// renamed and another takes its name, every call still reaches the held
// one, and a child started there enters it while the caller's own
// directory stays as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/reading.h"
#include "unit_support.h"

namespace {
namespace fs = std::filesystem;

std::string content_of(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A directory held, then renamed away, and a new one under its old name.
class HeldDir : public ::testing::Test {
 protected:
  // The order matters: the descriptor is opened before the rename, so it stays with the directory
  // now called torneo.old, while the path torneo leads to a new, empty one.
  void SetUp() override {
    fs::create_directory(held_path());
    fd_ = platform::open_dir(held_path());
    ASSERT_GE(fd_, 0);
    fs::rename(held_path(), moved_path());
    fs::create_directory(held_path());
  }
  // Runs even when an assertion in SetUp failed, so fd_ may still be -1 here.
  void TearDown() override {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string held_path() const { return scratch_.path() + "/torneo"; }
  fs::path moved_path() const { return scratch_.path() + "/torneo.old"; }
  // An empty name stands for the held directory itself.
  platform::At at(const std::string& name) const { return {fd_, name}; }

  unit::ScratchDir scratch_;
  int fd_ = -1;
};

TEST_F(HeldDir, FilesAreMadeReadAndRemovedInTheHeldDirectory) {
  ASSERT_TRUE(platform::make_dir(at("run-1.d")));
  EXPECT_TRUE(fs::is_directory(moved_path() / "run-1.d"));
  {
    // The inner block closes the stream, and so flushes it, before the content is read back. The n
    // refuses a symbolic link as the last name.
    platform::FilePtr fp(platform::open_file(at("run-1.d/L"), "wbn"));
    ASSERT_TRUE(fp);
    std::fputs("report", fp.get());
  }
  EXPECT_EQ(content_of(moved_path() / "run-1.d/L"), "report");
  const int fd = platform::open_reading(at("run-1.d/L"));
  ASSERT_GE(fd, 0);
  // Exactly the six bytes of "report", with no terminator: read_at succeeds only when it fills the
  // whole length.
  char text[6];
  EXPECT_TRUE(platform::read_at(fd, text, sizeof text, 0));
  platform::close_reading(fd);
  EXPECT_EQ(std::string(text, sizeof text), "report");
  EXPECT_FALSE(platform::disk_full(at("run-1.d/L")));

  std::vector<std::string> names;
  ASSERT_TRUE(platform::list_dir(at(""), names));
  EXPECT_EQ(names, std::vector<std::string>{"run-1.d"});
  // The file goes first, since a directory must be empty to be removed.
  EXPECT_TRUE(platform::remove_file(at("run-1.d/L")));
  EXPECT_TRUE(platform::remove_dir(at("run-1.d")));
  EXPECT_TRUE(fs::is_empty(moved_path()));
  EXPECT_TRUE(fs::is_empty(held_path())) << "the directory that took the name is left alone";
}

TEST_F(HeldDir, ACommandFileIsReadThroughTheHeldDirectoryAndALinkRemoved) {
  // The two command files differ, so the word read tells which directory was reached: "save" from
  // the held one, "quit" from the one that took its name.
  std::ofstream(moved_path() / "cmnd") << "save\n";
  fs::create_symlink(moved_path() / "cmnd", moved_path() / "link");
  std::ofstream(held_path() + "/cmnd") << "quit\n";
  platform::FilePtr fp(platform::open_command_file(at("cmnd")));
  ASSERT_TRUE(fp);
  char word[5] = {};
  ASSERT_EQ(std::fread(word, 1, 4, fp.get()), 4u);
  EXPECT_EQ(std::string(word), "save");
  // The open does not follow the link and fails with ELOOP, upon which the link itself is
  // unlinked; its target stays.
  EXPECT_FALSE(platform::open_command_file(at("link")));
  EXPECT_FALSE(fs::is_symlink(moved_path() / "link")) << "a link in place of a command file is removed";
  EXPECT_TRUE(fs::exists(held_path() + "/cmnd"));
}

TEST_F(HeldDir, AChildEntersItsDirectoryAndTheCallersStays) {
  ASSERT_TRUE(platform::make_dir(at("run-1.d")));
  const fs::path before = fs::current_path();
  // The empty name and "." must both mean the held directory; "run-1.d" is a step below it.
  for (const std::string& name : {std::string(), std::string("."), std::string("run-1.d")}) {
    platform::Redirect streams;
    streams.in = "/dev/null";
    streams.out = "where";  // the child's own name, from the directory it entered
    const platform::Started child = platform::spawn_async({"/bin/sh", "-c", "pwd -P"}, streams, at(name));
    ASSERT_GT(child.pid, 0) << name;
    std::optional<platform::Reaped> ended;
    // An empty result is no error: a signal ended the wait, or a child without a descriptor was
    // still running at a look. With no child watched, a negative timeout returns at once with a
    // default Reaped, which the pid check below catches.
    while (!(ended = platform::wait_children(-1, false))) {
    }
    EXPECT_EQ(ended->pid, child.pid);
    EXPECT_TRUE(ended->status.ok()) << name;
    const fs::path dir = name == "run-1.d" ? moved_path() / name : moved_path();
    // pwd -P prints the path with links resolved, so the expected one is made canonical too.
    EXPECT_EQ(content_of(dir / "where"), fs::canonical(dir).string() + "\n") << name;
    EXPECT_EQ(fs::current_path(), before);
  }
  EXPECT_TRUE(fs::is_empty(held_path()));
}
}  // namespace
