// The option table: every row the save file writes reads back the same,
// the help and the manual page list every row, and bad values are said
// and ignored.
#include "options/option_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "option_items.h"
#include "options/help.h"
#include "setup/options.h"
#include "unit_support.h"

namespace {

using unit::file_text;
using unit::help_items;
using unit::help_pages;
using unit::table_items;

// The save file's option lines read back into a fresh state.
TournamentState read_back(const std::string& lines) {
  TournamentState read;
  unit::MemFile f(lines);
  for (std::string line; read_option_line(f.get(), line);) apply_saved_option(read, line);
  return read;
}

std::vector<std::string> launcher_words() { return {"srun", "-n1", std::string(90, 'w'), "--exact"}; }

// A setting of a row that the save file writes, and what a resume reads.
struct RoundTrip {
  const char* row;
  std::function<void(TournamentState&, SavedLengths&)> set;
  std::function<void(const TournamentState&)> expect;
};

const std::vector<RoundTrip>& round_trips() {
  static const std::vector<RoundTrip> cases = {
      {"refresh", [](auto& s, auto&) { s.matches = 40; }, [](const auto& r) { EXPECT_EQ(r.matches, 40); }},
      {"x mode", [](auto& s, auto&) { s.rep = 0; }, [](const auto& r) { EXPECT_EQ(r.rep, 0); }},
      // The resumed tournament continues its log.
      {"log", [](auto& s, auto&) { s.log = LogMode::fresh; },
       [](const auto& r) { EXPECT_EQ(r.log, LogMode::continued); }},
      // The counting command keeps the line end its line had.
      {"counting program", [](auto& s, auto&) { s.extcount = "tallyx gara -a"; },
       [](const auto& r) { EXPECT_EQ(r.extcount, "tallyx gara -a\n"); }},
      {"results file", [](auto& s, auto&) { s.fileout = "dati/ris 1.txt"; s.isfileout = 1; },
       [](const auto& r) { EXPECT_EQ(r.fileout, "dati/ris 1.txt"); EXPECT_TRUE(r.isfileout); }},
      {"checkpoints", [](auto& s, auto&) { s.checkpoint_secs = 0; },
       [](const auto& r) { EXPECT_EQ(r.checkpoint_secs, 0); }},
      {"checkpoints", [](auto& s, auto&) { s.checkpoint_secs = 30; },
       [](const auto& r) { EXPECT_EQ(r.checkpoint_secs, 30); }},
      {"run limit", [](auto& s, auto&) { s.run_secs = 90; }, [](const auto& r) { EXPECT_EQ(r.run_secs, 90); }},
      {"log length", [](auto&, auto& lengths) { lengths.log_bytes = 123456789012; },
       [](const auto& r) { EXPECT_EQ(r.saved_log_bytes, 123456789012); }},
      {"log length", [](auto&, auto& lengths) { lengths.log_bytes = 0; },
       [](const auto& r) { EXPECT_EQ(r.saved_log_bytes, 0); }},
      {"results page", [](auto& s, auto&) { s.pagefile = "pagina.html"; },
       [](const auto& r) { EXPECT_EQ(r.pagefile, "pagina.html"); }},
      // A word too long for one read has a line of its own.
      {"launcher", [](auto& s, auto&) { s.launcher = launcher_words(); },
       [](const auto& r) { EXPECT_EQ(r.launcher, launcher_words()); }},
      // Named only while the archive is open.
      {"archive", [](auto& s, auto& lengths) { s.archive = "gare, 2026.csv"; lengths.archive_open = true; },
       [](const auto& r) { EXPECT_EQ(r.archive, "gare, 2026.csv"); }},
      {"archive length", [](auto&, auto& lengths) { lengths.archive_bytes = 3344; },
       [](const auto& r) { EXPECT_EQ(r.saved_archive_bytes, 3344); }},
      {"settle", [](auto& s, auto&) { s.settle = 95; }, [](const auto& r) { EXPECT_EQ(r.settle, 95); }},
      {"rounds limit", [](auto& s, auto&) { s.settle = 95; s.round_limit = 7; },
       [](const auto& r) { EXPECT_EQ(r.round_limit, 7); EXPECT_EQ(r.hour_limit, 0); }},
      {"rounds limit", [](auto& s, auto&) { s.settle = 95; s.hour_limit = 12; },
       [](const auto& r) { EXPECT_EQ(r.hour_limit, 12); EXPECT_EQ(r.round_limit, -1); }},
  };
  return cases;
}

class OptionTable : public unit::StateTest {};

// Each row's lines, alone, read back as the setting written; a row the
// save file writes without a case here fails, so a new row brings its own.
TEST_F(OptionTable, EverySavedRowRoundTrips) {
  for (const Option& option : option_table()) {
    if (!option.write) continue;
    SCOPED_TRACE(option.name);
    std::string defaults;
    option.write(TournamentState{}, SavedLengths{}, defaults);
    EXPECT_EQ(defaults, "") << "a default setting is no line";
    int cases = 0;
    for (const RoundTrip& c : round_trips()) {
      if (std::string(c.row) != option.name) continue;
      ++cases;
      TournamentState s;
      SavedLengths lengths;
      c.set(s, lengths);
      std::string lines;
      option.write(s, lengths, lines);
      ASSERT_FALSE(lines.empty());
      for (std::size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
        EXPECT_EQ(lines[at], option.saved_letter) << lines;
        EXPECT_EQ(lines.compare(at + 1, 1, "=") == 0 || lines.compare(at + 1, 1, "\n") == 0, true) << lines;
      }
      c.expect(read_back(lines));
    }
    EXPECT_GT(cases, 0) << "no round trip for this row";
  }
}

// A row's letters each come with what reads them, and no two rows share a
// letter in the same place: the readers find a letter's row by it alone.
TEST_F(OptionTable, EveryLetterHasItsReaderAndOneRow) {
  std::set<char> switches, commands, saved;
  for (const Option& option : option_table()) {
    SCOPED_TRACE(option.name);
    if (option.switch_letter) {
      EXPECT_TRUE(option.from_switch || option.shows_version);
      EXPECT_TRUE(switches.insert(option.switch_letter).second);
    }
    if (option.command_letter) {
      EXPECT_TRUE(option.from_command);
      EXPECT_TRUE(commands.insert(option.command_letter).second);
    }
    if (option.saved_letter) {
      EXPECT_TRUE(option.from_saved && option.write);
      EXPECT_TRUE(saved.insert(option.saved_letter).second);
    }
    EXPECT_EQ(option.write != nullptr, option.saved_letter != '\0');
  }
}

// All of them in one save file: the lines in the format's order, and each
// read back as written.
TEST_F(OptionTable, TheWholeSaveFileRoundTrips) {
  TournamentState s;
  SavedLengths lengths;
  std::set<std::string> rows;
  for (const RoundTrip& c : round_trips())
    if (rows.insert(c.row).second) c.set(s, lengths);
  const std::string lines = saved_option_lines(s, lengths);
  std::string letters;
  for (std::size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1)
    if (letters.empty() || letters.back() != lines[at]) letters += lines[at];
  EXPECT_EQ(letters, "MXTCDKULGERASN") << lines;
  const TournamentState read = read_back(lines);
  rows.clear();
  for (const RoundTrip& c : round_trips())
    if (rows.insert(c.row).second) c.expect(read);
}

// The help pages are the same bytes as ever.
TEST_F(OptionTable, HelpPagesAsEver) {
  EXPECT_EQ(help_pages(), file_text(QZL_FIXTURES "/unit/help_pages.txt"));
}

// The help lines of a page are in places 1, 2, ... with none twice.
TEST_F(OptionTable, HelpPlacesAreOneEach) {
  std::map<HelpPage, std::set<int>> places;
  for (const Option& option : option_table())
    for (const HelpLine* line : {&option.switch_help, &option.command_help})
      if (line->place > 0) {
        EXPECT_TRUE(places[line->page].insert(line->place).second) << option.name;
      }
  for (const auto& [page, taken] : places) {
    EXPECT_EQ(*taken.begin(), 1);
    EXPECT_EQ(*taken.rbegin(), static_cast<int>(taken.size()));
  }
}

TEST_F(OptionTable, TheHelpListsEveryRow) {
  EXPECT_EQ(help_items(help_pages()), table_items());
}

// The items of the manual page's sections: the first word after each .TP,
// its backslashes gone, "-x" of a switch and "X" of an option.
std::set<std::string> manual_items(const std::string& manual) {
  std::set<std::string> items;
  std::istringstream lines(manual);
  bool inside = false, after_tp = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".SH")) {
      const std::string section = line.size() > 4 ? line.substr(4) : "";
      inside = section == "SWITCHES" || section == "IL FILE DI COMANDO";
      after_tp = false;
      continue;
    }
    if (inside && after_tp) {
      std::istringstream words(line);
      std::string macro, item, bare;
      words >> macro >> item;
      for (char c : item)
        if (c != '\\') bare += c;
      if (!bare.empty()) items.insert(bare.substr(0, bare[0] == '-' ? 2 : 1));
    }
    after_tp = line == ".TP";
  }
  return items;
}

TEST_F(OptionTable, TheManualNamesEveryRow) {
  const std::string manual = file_text(QZL_MANUAL);
  ASSERT_FALSE(manual.empty());
  EXPECT_EQ(manual_items(manual), table_items());
}

// What a bad value must leave as it was.
auto ignored_fields(const TournamentState& s) {
  return std::make_tuple(s.settle, s.round_limit, s.hour_limit, s.mtest, s.jobs, s.win, s.limrob);
}

struct BadValue {
  enum Where { switch_arg, command_line, saved_line } where;
  std::string given;
  std::string warning;  // standard error, whole
  bool ignored;         // the settings stay as they were
};

TEST_F(OptionTable, BadValuesAreSaidAndIgnored) {
  const BadValue cases[] = {
      {BadValue::switch_arg, "-m", "qzl: -m: senza '=': ignorato (si scrive -m=N)\n", true},
      {BadValue::switch_arg, "-m5", "qzl: -m5: senza '=': ignorato (si scrive -m=5)\n", true},
      {BadValue::switch_arg, "-J4", "qzl: -J4: senza '=': ignorato (si scrive -J=4)\n", true},
      {BadValue::switch_arg, "-s", "qzl: -s: senza '=': ignorato (si scrive -s=N)\n", true},
      {BadValue::switch_arg, "-n", "qzl: -n: senza '=': ignorato (si scrive -n=N)\n", true},
      {BadValue::switch_arg, "-w=abc", "qzl: -w=abc: non e' un numero intero: letto come 0\n", false},
      {BadValue::switch_arg, "-l=3x", "qzl: -l=3x: non e' un numero intero: letto come 3\n", false},
      {BadValue::switch_arg, "-s=50", "qzl: -s=50: la confidenza va da 51 a 99 (per cento): ignorato\n", true},
      {BadValue::switch_arg, "-s=100", "qzl: -s=100: la confidenza va da 51 a 99 (per cento): ignorato\n", true},
      {BadValue::switch_arg, "-s=9O", "qzl: -s=9O: la confidenza va da 51 a 99 (per cento): ignorato\n", true},
      {BadValue::switch_arg, "-n=0", "qzl: -n=0: si scrive N (giri, da 1) o Hh (ore, da 1): ignorato\n", true},
      {BadValue::switch_arg, "-n=h", "qzl: -n=h: si scrive N (giri, da 1) o Hh (ore, da 1): ignorato\n", true},
      {BadValue::switch_arg, "-n=100001", "qzl: -n=100001: si scrive N (giri, da 1) o Hh (ore, da 1): ignorato\n", true},
      {BadValue::switch_arg, "-z", "qzl: -z: switch sconosciuto, ignorato\n", true},
      {BadValue::switch_arg, "-", "qzl: -: switch sconosciuto, ignorato\n", true},
      {BadValue::switch_arg, "-=5", "qzl: -=5: switch sconosciuto, ignorato\n", true},
      {BadValue::command_line, "S=50\n", "qzl: S=50: la confidenza va da 51 a 99 (per cento): ignorato\n", true},
      {BadValue::command_line, "N=0h\r\n", "qzl: N=0h: si scrive N (giri, da 1) o Hh (ore, da 1): ignorato\n", true},
      {BadValue::command_line, "Q=1\n", "qzl: torneo.rob: riga \"Q=1\" ignorata: non e' un'opzione\n", true},
      {BadValue::command_line, " L=3\n", "qzl: torneo.rob: riga \" L=3\" ignorata: non e' un'opzione\n", true},
      {BadValue::command_line, "R=arch.csv\n", "qzl: torneo.rob: riga \"R=arch.csv\" ignorata: non e' un'opzione\n", true},
      {BadValue::command_line, " \t\n", "", true},
      {BadValue::saved_line, "S=20\n", "qzl: S=20: la confidenza va da 51 a 99 (per cento): ignorato\n", true},
      {BadValue::saved_line, "N=x\n", "qzl: N=x: si scrive N (giri, da 1) o Hh (ore, da 1): ignorato\n", true},
      {BadValue::saved_line, "Q=1\n", "", true},
      {BadValue::saved_line, "O\n", "", true},
  };
  for (const BadValue& c : cases) {
    SCOPED_TRACE(c.given);
    unit::reset_state();
    unit::Argv argv({c.given});
    const auto r = unit::run_to_exit([&] {
      if (c.where == BadValue::switch_arg) {
        EXPECT_FALSE(apply_arguments(ts, argv.argc(), argv.argv()).shown);
      }
      if (c.where == BadValue::command_line) apply_command_option(ts, c.given);
      if (c.where == BadValue::saved_line) apply_saved_option(ts, c.given);
    });
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.warning);
    if (c.ignored) {
      EXPECT_EQ(ignored_fields(ts), ignored_fields(TournamentState{}));
    }
  }
}

}  // namespace
