// The command line: command words, switches, help and the input-error exit.
#pragma once
#include <string_view>

#include "qzl/state.h"

// "save", "quit" or "aggiorna" when argv[1] is a command word, else nullptr.
const char* command_word(int argc, char** argv);
// What the command line asked for that the help looks at later; a test
// starts from a fresh one.
struct CommandLineState {
  bool help_asked = false;  // the command file named "?", which the help's hint tells the user to give
};
extern CommandLineState command_line_state;

// Applies every argument as a switch or as the command file name.
void apply_arguments(int argc, char** argv);
// Shows the help and ends the process with status -1.
[[noreturn]] void uso();
// The same, with why it is shown (the command file that cannot be opened)
// on standard error, unless the user asked for the help.
[[noreturn]] void uso(const std::string& cause);
// The message of an input error: 0 command file, 1 save file, other a robot.
const char* input_error_message(int status);
// The fatal input-error exit: 0 command file, 1 save file, other a robot.
[[noreturn]] void errore(int status);
// The same, with the cause on standard error after the message.
[[noreturn]] void errore(int status, const std::string& detail);
