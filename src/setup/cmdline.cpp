// Recognition of the arguments and the help pages.
#include "setup/cmdline.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "options/help.h"
#include "options/option_table.h"
#include "platform/explain.h"
#include "platform/screen.h"
#include "text/texts.h"

const char* command_word(int argc, char** argv) {
  if (argc < 2) return nullptr;
  std::string_view first = argv[1];
  if (first == "save") return "save";
  if (first == "quit") return "quit";
  if (first == "agg") return "aggiorna";
  return nullptr;
}

namespace {
// -v and --version: the program's name and version, and nothing else.
Shown show_version() {
  std::printf("%s %s\n", build::program, QZL_VERSION);
  return {0, std::nullopt};
}

// Whether arg is a switch whose value the save file records on a line of
// its own, with a line end in that value.
bool splits_a_line(std::string_view arg) {
  if (arg.size() < 2) return false;
  const Option* option = switch_option(arg[1]);
  return option && saved_on_a_line(*option) && arg.find_first_of("\r\n") != std::string_view::npos;
}

// One switch into s, as its row of the option table reads it; the version
// when it asks for it.
std::optional<Shown> apply_switch(TournamentState& s, std::string_view arg) {
  if (arg == "--version") return show_version();
  const Option* option = arg.size() < 2 ? nullptr : switch_option(arg[1]);
  if (!option) {
    platform::explain("%.*s: switch sconosciuto, ignorato", static_cast<int>(arg.size()), arg.data());
    return std::nullopt;
  }
  if (option->shows_version) return show_version();
  if (in_this_build(*option)) option->from_switch(s, arg);
  return std::nullopt;
}
}  // namespace

Arguments apply_arguments(TournamentState& s, int argc, char** argv) {
  Arguments arguments;
  std::string_view refused;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!arg.starts_with('-')) {
      s.robstring = std::string(arg);
      arguments.help_asked = arg == "?";
    } else {
      if (refused.empty() && splits_a_line(arg)) refused = arg;
      if ((arguments.shown = apply_switch(s, arg))) return arguments;
    }
  }
  // Refused once every switch is known, so that -q counts wherever it is.
  if (refused.empty()) return arguments;
  platform::explain("%.2s: un valore con un a capo non e' ammesso", refused.data());
  arguments.shown = show_help(s, arguments.help_asked);
  return arguments;
}

namespace {
const HelpPage kPages[] = {HelpPage::switches, HelpPage::more, HelpPage::command_file};

// A page on the screen, left there until a key is pressed.
void screen_page(HelpPage page) {
  console::clear();
  console::print("%s%s", help_page(page).c_str(), kKeyPrompt);
  console::refresh();
  console::read_char();
}
}  // namespace

Shown show_help(const TournamentState& s, bool help_asked, const std::string& cause) {
  if (s.quiet && !help_asked) return {-1, Failure{"Errore - digitare qzl ? per ottenere l'aiuto\n", cause}};
  // Asked for with "?": nothing went wrong.
  const bool said = !help_asked && !cause.empty();
  // With no screen (quiet mode, or standard output that is no terminal)
  // the same pages are written as plain text, with nothing to wait for.
  if (!console::drawing()) {
    for (HelpPage page : kPages) std::fputs(help_page(page).c_str(), stdout);
    if (said) platform::explain("%s", cause.c_str());
    return {-1, std::nullopt};
  }
  if (said) platform::explain_at_exit("%s", cause.c_str());
  for (HelpPage page : kPages) screen_page(page);
  console::leave();
  return {-1, std::nullopt};
}

const char* input_error_message(int status) {
  return status == 0   ? "\nErrore nel file .rob\n"
         : status == 1 ? "\nErrore nel file .dat\n"
                       : "\nErrore nella compilazione di un robot\n";
}

Failure input_failure(int status, const std::string& detail) { return {input_error_message(status), detail}; }
