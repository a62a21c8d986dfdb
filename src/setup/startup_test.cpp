// Names derived from the command file and the -d switch; the match table;
// the save file's question.
#include "setup/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/cmdline.h"
#include "unit_support.h"

namespace {

// One command line and the three names it must lead to: the command file, the tournament directory
// and the results file.
struct NameCase {
  std::vector<std::string> args;
  const char* robstring;
  const char* dirstring;
  const char* fileout;
};

class DeriveNames : public unit::StateTest {};

TEST_F(DeriveNames, FromCommandFileAndOutputSwitch) {
  // Without -d the directories are stripped before the cut at the first '.', so "./finale" still
  // gives finale. Backslashes go before slashes: "a\\b/c\\d.rob" becomes "b/c\\d.rob", then
  // "d.rob", and the cut leaves d.
  const NameCase cases[] = {
      {{}, "torneo.rob", "torneo", "torneo.sco"},
      {{"finale"}, "finale.rob", "finale", "finale.sco"},
      {{"tornei/finale.rob"}, "tornei/finale.rob", "finale", "finale.sco"},
      {{"a.b.rob"}, "a.b.rob", "a", "a.sco"},
      {{"-d=risultati"}, "torneo.rob", "risultati", "risultati.sco"},
      {{"-d=dati/ris"}, "torneo.rob", "ris", "dati/ris.sco"},
      {{"-d=ris.txt"}, "torneo.rob", "ris", "ris.txt"},
      // The -d value is cut at its first '.' before the directories go.
      {{"-d=../ris"}, "torneo.rob", "", "../ris"},
      {{"-d=dati.v/ris"}, "torneo.rob", "dati", "dati.v/ris"},
      // A '.' in a directory part means the command file keeps its name.
      {{"./finale"}, "./finale", "finale", "finale.sco"},
      {{"../tornei/finale"}, "../tornei/finale", "finale", "finale.sco"},
      {{"/gare/tornei/finale.rob"}, "/gare/tornei/finale.rob", "finale", "finale.sco"},
      {{"tornei\\finale.rob"}, "tornei\\finale.rob", "finale", "finale.sco"},
      {{"a\\b/c\\d.rob"}, "a\\b/c\\d.rob", "d", "d.sco"},
      {{"-d=dati\\ris"}, "torneo.rob", "ris", "dati\\ris.sco"},
      {{"gara", "-d=ris"}, "gara.rob", "ris", "ris.sco"},
  };
  for (const auto& c : cases) {
    // Starts from the defaults again, or the -d of one case would still be set in the next.
    ts = TournamentState{};
    unit::Argv a(c.args);
    // The arguments pass through the real switch parser, so the cases cover its defaults as well
    // as derive_names.
    apply_arguments(ts, a.argc(), a.argv());
    const TournamentNames names = derive_names(ts.robstring, ts.outstring);
    std::string shown;
    for (const auto& s : c.args) shown += "'" + s + "' ";
    SCOPED_TRACE(shown.empty() ? "(no arguments)" : shown);
    EXPECT_EQ(names.command_file, c.robstring);
    EXPECT_EQ(names.directory, c.dirstring);
    EXPECT_EQ(names.results, c.fileout);
    // The save file follows the directory's name, not the results path: -d=dati/ris gives ris.dat,
    // while the results go to dati/ris.sco.
    EXPECT_EQ(save_file_name(names.directory), std::string(c.dirstring) + ".dat");
  }
}

TEST_F(DeriveNames, SameBaseNameInTwoDirectoriesSharesTheTournament) {
  // The output name is empty, as without -d, so the directory comes from the command file with its
  // path removed.
  const TournamentNames first = derive_names("uno/finale.rob", "");
  const TournamentNames second = derive_names("due/finale.rob", "");
  EXPECT_EQ(second.directory, first.directory);
  EXPECT_EQ(save_file_name(second.directory), "finale.dat");
}

}  // namespace

namespace {

class SaveFileQuestion : public ::testing::Test {
 protected:
  // Quiet keeps choose_new_tournament from asking on the screen and waiting for a key.
  void SetUp() override { s_.quiet = true; }
  unit::ScratchDir start_;
  TournamentState s_;
};

// No save file: a new tournament. A quiet tournament resumes its own save
// file without asking, and finds it open.
TEST_F(SaveFileQuestion, AQuietTournamentResumesItsOwnSaveFile) {
  // The mode is then set to 0600 whatever the umask, since a file that others may write is
  // refused.
  start_.file("gara.dat", "1\n");
  ::chmod((start_.path() + "/gara.dat").c_str(), 0600);
  // The save file's name is relative, so the test has to stand in the scratch directory.
  unit::InDir here(start_.path());
  // "nuova" has no save file: the open fails with ENOENT, which means a new tournament and not a
  // fault.
  for (const char* dir : {"nuova", "gara"}) {
    s_.dirstring = dir;
    platform::FilePtr savefile;
    Found<bool> chosen = choose_new_tournament(s_, savefile);
    ASSERT_TRUE(chosen);
    const bool resumed = s_.dirstring == "gara";
    EXPECT_EQ(*chosen, !resumed) << dir;
    EXPECT_EQ(static_cast<bool>(savefile), resumed) << dir;
  }
}

// A save file that may not be taken is a fault of the save file, handed back.
TEST_F(SaveFileQuestion, ASaveFileThatMayNotBeTakenIsRefused) {
  s_.dirstring = "gara";
  // Opening a pipe for reading would normally wait for a writer; here it must come back at once as
  // a refusal.
  ASSERT_EQ(::mkfifo((start_.path() + "/gara.dat").c_str(), 0600), 0);
  start_.file("altra.dat", "1\n");
  ::chmod((start_.path() + "/altra.dat").c_str(), 0666);
  unit::InDir here(start_.path());
  platform::FilePtr savefile;
  Found<bool> pipe = choose_new_tournament(s_, savefile);
  ASSERT_FALSE(pipe);
  EXPECT_EQ(pipe.failure().message, "\nErrore nel file .dat\n");
  EXPECT_EQ(pipe.failure().cause, "gara.dat: non e' un file regolare: non lo riprendo");
  s_.dirstring = "altra";
  Found<bool> shared = choose_new_tournament(s_, savefile);
  ASSERT_FALSE(shared);
  EXPECT_EQ(shared.failure().message, "\nErrore nel file .dat\n");
  EXPECT_EQ(shared.failure().cause, "altra.dat: altri utenti possono scriverlo (permessi 0666): non lo riprendo");
  // The pointer is filled only after the file has been accepted, so both refusals leave it empty.
  EXPECT_FALSE(savefile);
}

TEST(MatchTable, IsAllocatedZeroFilled) {
  // Starts with other values in it, to show that the old contents are replaced and not merely
  // extended with zeros.
  std::vector<signed char> table{1, 2, 3};
  ASSERT_FALSE(allocate_table(table));
  EXPECT_EQ(table.size(), build::table_bytes);
  EXPECT_EQ(std::count(table.begin(), table.end(), 0), static_cast<std::ptrdiff_t>(table.size()));
}

}  // namespace
