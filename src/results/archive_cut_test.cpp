// Cutting back a shared archive: which rows go, which stay, and a cut that
// a kill left half done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/records.h"
#include "results/archive_cut.h"
#include "unit_support.h"

namespace {

const std::string kHead = "time,who\r\n";

// Rows are "n,owner"; a row of "a" is the cutting tournament's.
bool own(const std::vector<std::string>& fields) { return fields.size() == 2 && fields[1] == "a"; }

struct Archive {
  unit::ScratchDir dir;
  std::string path;
  int fd = -1;
  explicit Archive(const std::string& content) : path(dir.file("arch.csv", content)) {
    fd = platform::open_records(path, false);
  }
  ~Archive() { platform::close_records(fd); }
  std::string content() const {
    std::string text;
    platform::read_records(fd, text);
    return text;
  }
};

TEST(ArchiveCut, TakesOnlyOwnRowsAfterTheSave) {
  struct Case {
    const char* what;
    std::string after;  // rows after the saved length
    std::string left;   // what stays of them
  } cases[] = {
      {"nothing after the save", "", ""},
      {"only own rows", "3,a\r\n4,a\r\n", ""},
      {"only others' rows", "3,b\r\n4,b\r\n", "3,b\r\n4,b\r\n"},
      {"mixed, in order", "3,a\r\n1,b\r\n4,a\r\n2,b\r\n", "1,b\r\n2,b\r\n"},
      {"a torn last row stays for the start", "3,a\r\n1,b\r\n4,", "1,b\r\n4,"},
  };
  for (const Case& c : cases) {
    const std::string saved = kHead + "1,a\r\n2,a\r\n";
    Archive archive(saved + c.after);
    const long long taken = cut_own_rows(archive.path, archive.fd, static_cast<long long>(saved.size()), own);
    EXPECT_EQ(taken, static_cast<long long>(c.after.size() - c.left.size())) << c.what;
    EXPECT_EQ(archive.content(), saved + c.left) << c.what;
    EXPECT_FALSE(platform::readable(archive.path + ".cut")) << c.what;
  }
}

// A kill after the file of the rows kept was put in place, at any later
// step: the cut is finished from it, as often as it takes.
TEST(ArchiveCut, FinishesACutLeftHalfDone) {
  const std::string saved = kHead + "1,a\r\n";
  for (const std::string& archived : {saved + "3,a\r\n1,b\r\n", saved, saved + "1,b\r\n"}) {
    Archive archive(archived);
    archive.dir.file("arch.csv.cut", std::to_string(saved.size()) + "\n1,b\r\n");
    std::string refusal;
    ASSERT_TRUE(finish_cut(archive.path, archive.fd, refusal));
    EXPECT_EQ(archive.content(), saved + "1,b\r\n");
    EXPECT_FALSE(platform::readable(archive.path + ".cut"));
    ASSERT_TRUE(finish_cut(archive.path, archive.fd, refusal));
    EXPECT_EQ(archive.content(), saved + "1,b\r\n");
  }
}

TEST(ArchiveCut, ACutKilledBeforeItsRenameLeavesNothing) {
  Archive archive(kHead + "1,a\r\n");
  archive.dir.file("arch.csv.cut.new", "12\n");
  std::string refusal;
  ASSERT_TRUE(finish_cut(archive.path, archive.fd, refusal));
  EXPECT_EQ(archive.content(), kHead + "1,a\r\n");
  EXPECT_FALSE(platform::readable(archive.path + ".cut.new"));
}

}  // namespace
