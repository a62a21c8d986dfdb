// The faults that stop the building of the tournament directory: handed
// back with their message and cause, nothing left that the start made.
#include "setup/tournament_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "unit_support.h"

namespace {

class BuildDir : public unit::StateTest {
 protected:
  // Builds dir in a scratch start directory from these robot paths.
  Found<engine::Prepared> build(std::vector<std::string> paths, int status = 0,
                                        const std::string& dir = "gara") {
    paths_ = std::move(paths);
    names_.assign(paths_.size(), "");
    ts.dirstring = dir;
    unit::InDir here(start_.path());
    return build_tournament_dir(dir, {paths_, names_}, "qzl 9", status);
  }
  bool left(const std::string& name) const { return std::filesystem::exists(start_.path() + "/" + name); }

  unit::ScratchDir start_;
  std::vector<std::string> paths_, names_;
};

std::string taken_message(const std::string& dir) {
  return "\n\nE' in corso un'altro torneo nella directory " + dir + " !\n\nSe la directory " + dir +
         " e' stata creata da una esecuzione non andata a buon fine,\n eliminarla prima di lanciare qzl 9\n"
         "\n\nAltrimenti utilizzare -d=xxxx per cambiare directory di destinazione\n";
}

struct NameFault {
  std::vector<std::string> paths;
  int status;
  const char* message;
  const char* cause;
};

// Names the engine could not hold, read as a switch, or share: refused
// before the directory or its lock is made.
TEST_F(BuildDir, NamesTheEngineCannotTellApartStopBeforeAnythingIsMade) {
  const NameFault cases[] = {
      {{"a.r", "-x.r"}, 0, "\nErrore nel file .rob\n", "-x.r: il motore leggerebbe il nome -x.r come uno switch"},
      {{"a.r", "-x.r"}, 1, "\nErrore nel file .dat\n", "-x.r: il motore leggerebbe il nome -x.r come uno switch"},
      {{"uno/x.r", "b.r", "due/x.r"}, 0, "\nErrore nel file .rob\n", "due/x.r: il motore lo chiamerebbe x.r come uno/x.r"},
      {{"x.pr", "x.r"}, 1, "\nErrore nel file .dat\n", "x.r: il motore lo chiamerebbe x.r come x.pr"},
      // Too long is a robot's fault, whichever list named it; the last
      // robot's too, before the names are compared.
      {{"a.r", "lunghissimoo.r"}, 1, "\nErrore nella compilazione di un robot\n",
       "lunghissimoo.r: il motore non tiene il nome lunghissimoo.r (14 caratteri, al massimo 13)"},
      {{"-x.r", "quattordicii.pr\r\n"}, 0, "\nErrore nella compilazione di un robot\n",
       "quattordicii.pr: il motore non tiene il nome quattordicii.r (14 caratteri, al massimo 13)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paths.back());
    Found<engine::Prepared> built = build(c.paths, c.status);
    ASSERT_FALSE(built);
    EXPECT_EQ(built.failure().message, c.message);
    EXPECT_EQ(built.failure().cause, c.cause);
    EXPECT_FALSE(left("gara"));
    EXPECT_FALSE(left("gara.lck"));
  }
}

// The paths lose their line ends before anything reads them.
TEST_F(BuildDir, PathsAreCutAtTheirLineEnd) {
  Found<engine::Prepared> built = build({"a.r\r\n", "b.r\n", "-c.r"});
  ASSERT_FALSE(built);
  EXPECT_EQ(paths_[0], "a.r");
  EXPECT_EQ(paths_[1], "b.r");
}

// A directory that is not the program's, or a file in its place: the
// user is told to delete it or to choose another, and it stays as it is.
TEST_F(BuildDir, ADirectoryThatIsNotTheProgramsStays) {
  ASSERT_TRUE(std::filesystem::create_directory(start_.path() + "/gara"));
  start_.file("gara/mio.txt", "mio\n");
  Found<engine::Prepared> built = build({"a.r", "b.r"});
  ASSERT_FALSE(built);
  EXPECT_EQ(built.failure().message, taken_message("gara"));
  EXPECT_EQ(built.failure().cause, "gara: la directory c'era gia' senza gara.lck: non l'ha fatta qzl, resta com'e'");
  EXPECT_TRUE(left("gara/mio.txt"));
  EXPECT_FALSE(left("gara.lck"));

  start_.file("gara2", "");
  Found<engine::Prepared> on_file = build({"a.r"}, 0, "gara2");
  ASSERT_FALSE(on_file);
  EXPECT_EQ(on_file.failure().message, taken_message("gara2"));
  EXPECT_EQ(on_file.failure().cause, "gara2: c'e' gia' un file con questo nome, resta com'e'");
  EXPECT_FALSE(left("gara2.lck"));
}

// An empty directory name (-d=../x) cannot be a tournament's: no cause.
TEST_F(BuildDir, AnEmptyNameIsTakenWithoutCause) {
  Found<engine::Prepared> built = build({"a.r"}, 0, "");
  ASSERT_FALSE(built);
  EXPECT_EQ(built.failure().message, taken_message(""));
  EXPECT_EQ(built.failure().cause, "");
}

}  // namespace
