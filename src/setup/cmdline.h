// The command line: command words, switches, help and the input errors.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "model/failure.h"
#include "qzl/state.h"

// "save", "quit" or "aggiorna" when argv[1] is a command word, else nullptr.
const char* command_word(int argc, char** argv);
// How the start ends, before any tournament, once the version or the help
// is shown: the status to leave with, or the failure to stop with instead
// (the hint of quiet mode).
struct Shown {
  int status = 0;
  std::optional<Failure> failure;
};
// What the arguments asked for besides the settings.
struct Arguments {
  bool help_asked = false;     // the command file named "?", as the help's hint tells the user to give
  std::optional<Shown> shown;  // the version or the help shown: the start ends
};
// Applies every argument to s as a switch or as the command file name.
Arguments apply_arguments(TournamentState& s, int argc, char** argv);
// Shows the help pages (in quiet mode, unless the user asked for the help,
// only the hint) with why they are shown, the cause (the command file that
// cannot be opened), on standard error unless the user asked for them.
Shown show_help(const TournamentState& s, bool help_asked, const std::string& cause = {});
// The message of an input error: 0 command file, 1 save file, other a robot.
const char* input_error_message(int status);
// The input error of status, with detail as its cause on standard error.
Failure input_failure(int status, const std::string& detail = {});
