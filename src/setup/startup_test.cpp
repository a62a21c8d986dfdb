// Names derived from the command file and the -d switch.
#include "setup/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/cmdline.h"
#include "unit_support.h"

namespace {

// The arguments of one run and the names they must lead to; fileout serves for ts.outstring too,
// as derive_names copies one to the other.
struct NameCase {
  std::vector<std::string> args;
  const char* robstring;
  const char* dirstring;
  const char* fileout;
};

class DeriveNames : public unit::StateTest {};

TEST_F(DeriveNames, FromCommandFileAndOutputSwitch) {
  // Directories leave dirstring but stay in a -d results name: dati/ris gives ris and
  // dati/ris.sco. Without -d the output name starts from the stripped command file name.
  // Backslashes are removed before slashes: a\b/c\d.rob loses everything up to its last backslash,
  // leaving d.rob, then d.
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
    // derive_names takes another path once ts.outstring is filled, so names left by one case would
    // change the next.
    ts = TournamentState{};
    unit::Argv a(c.args);
    apply_arguments(a.argc(), a.argv());
    derive_names();
    std::string shown;
    for (const auto& s : c.args) shown += "'" + s + "' ";
    SCOPED_TRACE(shown.empty() ? "(no arguments)" : shown);
    EXPECT_EQ(ts.robstring, c.robstring);
    EXPECT_EQ(ts.dirstring, c.dirstring);
    EXPECT_EQ(ts.fileout, c.fileout);
    EXPECT_EQ(ts.outstring, c.fileout);
    EXPECT_EQ(save_file_name(), std::string(c.dirstring) + ".dat");
  }
}

// The directory of the command file plays no part in dirstring, so both runs look for the same
// save file.
TEST_F(DeriveNames, SameBaseNameInTwoDirectoriesSharesTheTournament) {
  ts.robstring = "uno/finale.rob";
  derive_names();
  const std::string first = ts.dirstring;
  // Without this reset the second call would find finale.sco in ts.outstring and derive dirstring
  // from it, never looking at due/finale.rob.
  ts = TournamentState{};
  ts.robstring = "due/finale.rob";
  derive_names();
  EXPECT_EQ(ts.dirstring, first);
  EXPECT_EQ(save_file_name(), "finale.dat");
}

}  // namespace
