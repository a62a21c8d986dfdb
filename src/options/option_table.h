// The one table of options: a row per option, with its switch, its letter
// in the command file, its line in the save file, how each is read and
// checked, how the save file writes it, its lines in the help, and whether
// the DOS build has it. The switch reader, the option-line readers, the
// save file's writer and the help pages all read this table.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "qzl/state.h"

// The help pages: the switches, the later switches, the command file.
enum class HelpPage : char { switches = 1, more = 2, command_file = 3 };
inline constexpr int kHelpPages = 3;

// One line of the help, placed on its page.
struct HelpLine {
  HelpPage page = HelpPage::switches;
  int place = 0;                // lines of a page in the order of their places; 0: no line
  const char* text = nullptr;
  const char* dos_text = nullptr;  // the DOS build's own wording, when it differs
};

// What a save file records beside the settings: the lengths of the log
// and of the archive when it was written (-1: none), and whether the
// archive is open (then the save file names it).
struct SavedLengths {
  long long log_bytes = -1;
  long long archive_bytes = -1;
  bool archive_open = false;
};

struct Option {
  const char* name;  // what the option is, for the tests
  // The switch: its letter (lower case; '\0': none) and what it sets from
  // the whole argument ("-x=VALUE").
  char switch_letter = '\0';
  void (*from_switch)(TournamentState&, std::string_view arg) = nullptr;
  // The switch's value is a text (-x=TEXT) rather than a number.
  bool text_switch = false;
  // -v: the switch shows the version and ends the start.
  bool shows_version = false;
  // The command file's option line: its letter (upper case) and what it sets.
  char command_letter = '\0';
  void (*from_command)(TournamentState&, const std::string& line) = nullptr;
  // The save file's option line: its letter, what it sets on a resume and
  // how the save writes it (nothing when the setting is its default).
  char saved_letter = '\0';
  void (*from_saved)(TournamentState&, const std::string& line) = nullptr;
  void (*write)(const TournamentState&, const SavedLengths&, std::string& lines) = nullptr;
  // Its lines carry a text (a file name, a command): read whole, however
  // long, so that no piece of them acts as a line.
  bool whole_line = false;
  // Only the Linux build has it; the DOS build knows its switch and lines
  // and does nothing with them.
  bool linux_only = false;
  HelpLine switch_help{};
  HelpLine command_help{};
};

// Every option, in the order of the save file's lines.
std::span<const Option> option_table();
// Whether this build acts on the option.
bool in_this_build(const Option& option);
// The row of a switch letter (any case), of a command-file letter, of a
// save-file letter; nullptr when none has it.
const Option* switch_option(char letter);
const Option* command_option(char letter);
const Option* saved_option(char letter);
// Whether lines that begin with letter (in either file) are read whole.
bool read_whole(char letter);
// Whether the switch arg's value goes on a save-file line of its own.
bool saved_on_a_line(const Option& option);
// The launcher's E lines of the save file, none without a launcher.
std::string launcher_lines(const TournamentState& s);
// The save file's option lines of the settings s, in the table's order.
std::string saved_option_lines(const TournamentState& s, const SavedLengths& lengths);
