// The DOS build's 16-bit values, names, paths and text files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/random.h"
#include "text/numbers.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "setup/cmdline.h"
#include "setup/options.h"

namespace {
// The tournament record this test plays with.
TournamentState ts;
}  // namespace

namespace {
namespace fs = std::filesystem;

// Values wrap as a signed 16-bit integer does: 65539 - 65536 = 3, 70000 - 65536 = 4464, and 32768,
// one past the largest, becomes -32768.
TEST(DosGetval, KeepsTheLow16Bits) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"-w=65539", 3}, {"-w=32767", 32767}, {"-w=32768", -32768},
               {"-p=-1", -1},   {"x=65536", 0},      {"wins=70000", 4464}};
  for (const auto& c : cases) EXPECT_EQ(getval(c.text), c.value) << c.text;
}

// The DOS build starts its engine copy itself: no -e, no E= line.
TEST(DosLauncher, NeitherSwitchNorLine) {
  // The record is shared by the whole file, so it is reset before the three readers run on it in
  // turn: switch, command file, save file.
  ts = TournamentState{};
  std::string args[] = {"Quarzel", "-e=srun -n1"};
  char* argv[] = {args[0].data(), args[1].data(), nullptr};
  apply_arguments(ts, 2, argv);
  apply_command_option(ts, "E=srun -n1\n");
  apply_saved_option(ts, "E=srun -n1\n");
  EXPECT_TRUE(ts.launcher.empty());
  EXPECT_FALSE(ts.etest);
}

// The base starts after the last backslash or the drive's colon and keeps what follows a blank;
// the robot file keeps the directories but ends at the blank, as the last case shows.
TEST(DosNames, EngineBaseAndRobotFile) {
  const struct {
    const char* path;
    const char* base;
    const char* file;
  } cases[] = {
      {"C:\\ROBOTS\\ALFA.R", "ALFA.R", "C:\\ROBOTS\\ALFA.R"},
      {"C:ALFA.R", "ALFA.R", "C:ALFA.R"},
      {"robots\\sub\\beta.r", "beta.r", "robots\\sub\\beta.r"},
      {"robots/gamma.r", "robots/gamma.r", "robots/gamma.r"},  // '/' separates nothing here
      {"a\\b.r extra", "b.r extra", "a\\b.r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::engine_base(c.path), c.base) << c.path;
    EXPECT_EQ(platform::robot_file(c.path), c.file) << c.path;
  }
}

TEST(DosPaths, DriveAndSeparators) {
  ::unsetenv("DOS_DRIVE_C");
  // No drive here, so only the separators change and the path stays relative.
  EXPECT_EQ(platform::host_path("torneo\\c.exe"), "torneo/c.exe");
  EXPECT_EQ(platform::host_path("..\\cmnd"), "../cmnd");
  // With the variable unset the drive stands for "/", and the slash after the colon is not
  // doubled.
  EXPECT_EQ(platform::host_path("C:\\ROBOTS\\ALFA.R"), "/ROBOTS/ALFA.R");
  ::setenv("DOS_DRIVE_C", "/srv/dos", 1);
  // The drive letter is upper-cased before the lookup, so c: finds DOS_DRIVE_C as well.
  EXPECT_EQ(platform::host_path("c:\\ROBOTS\\ALFA.R"), "/srv/dos/ROBOTS/ALFA.R");
  EXPECT_EQ(platform::host_path("C:ALFA.R"), "/srv/dos/ALFA.R");
  // A bare drive gives its directory as set, with no slash added.
  EXPECT_EQ(platform::host_path("C:"), "/srv/dos");
  ::unsetenv("DOS_DRIVE_C");
}

TEST(DosTextFiles, CrLfOnDiskPlainLineEndsInTheProgram) {
  // mkdtemp writes the final name into this array, so it cannot be a string literal.
  char pattern[] = "/tmp/qzl-dos-text.XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string name = dir + "\\f.txt";  // reaches dir/f.txt
  // The CR already before a LF is the hard case: writing adds a second CR, and reading drops only
  // the one next to the LF, so the text comes back whole.
  const std::string text = "primo\nsecondo\r\n\nfine";
  {
    // The inner block closes the file before its raw bytes are read below.
    platform::FilePtr fp(platform::open_file(name, "wt"));
    ASSERT_TRUE(fp);
    std::fputs(text.c_str(), fp.get());
  }
  std::ifstream raw(dir + "/f.txt", std::ios::binary);
  const std::string on_disk{std::istreambuf_iterator<char>(raw), std::istreambuf_iterator<char>()};
  EXPECT_EQ(on_disk, "primo\r\nsecondo\r\r\n\r\nfine");
  {
    platform::FilePtr fp(platform::open_file(name, "rt"));
    ASSERT_TRUE(fp);
    std::string back;
    for (int ch; (ch = std::getc(fp.get())) != EOF;) back += static_cast<char>(ch);
    EXPECT_EQ(back, text);
  }
  {
    // With 'b' the host file is returned without the line-end layer, so each CR on disk is seen.
    platform::FilePtr fp(platform::open_file(name, "rb"));
    ASSERT_TRUE(fp);
    std::string bytes;
    for (int ch; (ch = std::getc(fp.get())) != EOF;) bytes += static_cast<char>(ch);
    EXPECT_EQ(bytes, on_disk);
  }
  fs::remove_all(dir);
}

// DOS names inside a held directory reach its files, the parent's too,
// and a text file read there loses its CR LF, as one named alone does.
TEST(DosHeldDir, DosNamesReachTheHeldDirectory) {
  char pattern[] = "/tmp/qzl-dos-held.XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string top = pattern;
  fs::create_directories(top + "/torneo/sub");
  std::ofstream(top + "/cmnd") << "quit\r\n";
  std::ofstream(top + "/torneo/sub/L") << "riga\r\n";
  const int fd = platform::open_dir(top + "\\torneo");
  ASSERT_GE(fd, 0);
  // After the rename the old path leads nowhere, so what follows can succeed only through the held
  // descriptor. The parent is still top, which is why ..\cmnd is found.
  fs::rename(top + "/torneo", top + "/torneo.old");
  {
    platform::FilePtr fp(platform::open_command_file(platform::At{fd, "..\\cmnd"}));
    ASSERT_TRUE(fp);
  }
  {
    platform::FilePtr fp(platform::open_file(platform::At{fd, "sub\\L"}, "rt"));
    ASSERT_TRUE(fp);
    char line[16] = {};
    ASSERT_TRUE(std::fgets(line, sizeof line, fp.get()));
    EXPECT_STREQ(line, "riga\n");
  }
  // The file goes first, since a directory must be empty to be removed; the renamed directory then
  // shows that both removals landed there.
  EXPECT_TRUE(platform::remove_file(platform::At{fd, "sub\\L"}));
  EXPECT_TRUE(platform::remove_dir(platform::At{fd, "sub"}));
  EXPECT_TRUE(fs::is_empty(top + "/torneo.old"));
  ::close(fd);
  fs::remove_all(top);
}

// These are the generator's first three draws, so no other draw may come before them in the same
// process. The first is (1103515245 + 12345) / 65536 = 16838, kept below 32768.
TEST(DosRandom, ReferenceGeneratorFromItsInitialSeed) {
  // The C standard's reference generator, from its initial seed 1.
  EXPECT_EQ(platform::next_random(), 16838);
  EXPECT_EQ(platform::next_random(), 5758);
  EXPECT_EQ(platform::next_random(), 10113);
}
}  // namespace
