// Recognition of the arguments and the help pages.
#include "setup/cmdline.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/fatal.h"
#include "platform/exit.h"
#include "platform/explain.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "setup/options.h"
#include "text/numbers.h"
#include "text/texts.h"
#include "text/words.h"

const char* command_word(int argc, char** argv) {
  if (argc < 2) return nullptr;
  std::string_view first = argv[1];
  if (first == "save") return "save";
  if (first == "quit") return "quit";
  if (first == "agg") return "aggiorna";
  return nullptr;
}

namespace {
// Whether text, after its leading blanks, is the decimal integer value and
// nothing else.
bool reads_as(std::string_view text, Int value) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty() || text.size() > 12) return false;
  long long n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + (c - '0');
  }
  return (negative ? -n : n) == value;
}

// A numeric switch needs its '='; without it the switch is ignored. Either
// way, and for a value read other than as written, a warning says so.
bool numeric(std::string_view arg, Int& field) {
  const auto equals = arg.find('=');
  if (equals == std::string_view::npos) {
    const std::string_view value = arg.size() > 2 ? arg.substr(2) : "N";
    platform::explain("%.*s: senza '=': ignorato (si scrive %.2s=%.*s)", static_cast<int>(arg.size()), arg.data(),
                      arg.data(), static_cast<int>(value.size()), value.data());
    return false;
  }
  field = getval(arg);
  if (!reads_as(arg.substr(equals + 1), field))
    platform::explain("%.*s: non e' un numero intero: letto come %ld", static_cast<int>(arg.size()), arg.data(),
                      static_cast<long>(field));
  return true;
}

// A text switch gives the text from its fourth character on.
bool text(std::string_view arg, std::string& field) {
  if (arg.size() < 3) return false;
  field = std::string(arg.substr(3));
  return true;
}

// -j=N: up to N engine runs at once; 0 means one per processor.
[[maybe_unused]] void set_jobs(std::string_view arg) {
  Int jobs = 0;
  if (!numeric(arg, jobs)) return;
  if (jobs == 0) jobs = static_cast<Int>(platform::processors());
  ts.jobs = jobs < 1 ? 1 : (jobs > kMaxJobs ? kMaxJobs : jobs);
}

// -e="COMMAND ARGS": the engine launcher, its words split at blanks; "-e="
// alone names none, which also leaves a saved launcher unused.
[[maybe_unused]] void set_launcher(std::string_view arg) {
  std::string value;
  if (!text(arg, value)) return;
  ts.launcher = split_words(value);
  ts.etest = true;
}

// -s=P and -n=N: a value after '=' for setter, or the warning of a switch without it.
void set_value(std::string_view arg, void (*setter)(const std::string&, const std::string&)) {
  const auto equals = arg.find('=');
  if (equals == std::string_view::npos) {
    Int unused = 0;
    numeric(arg, unused);
    return;
  }
  setter(std::string(arg.substr(equals + 1)), std::string(arg));
}

// -v and --version: the program's name and version, and nothing else.
[[noreturn]] void show_version() {
  std::printf("%s %s\n", build::program, QZL_VERSION);
  platform::quit_process(0);
}

// Whether arg is a switch whose value the save file records on a line of
// its own, with a line end in that value: it would add lines of the
// sender's making (a launcher line, say) that a resume obeys.
bool splits_a_line(std::string_view arg) {
  if (arg.size() < 2 || std::string_view("cgaeCGAE").find(arg[1]) == std::string_view::npos) return false;
  return arg.find_first_of("\r\n") != std::string_view::npos;
}

void apply_switch(std::string_view arg) {
  if (arg == "--version") show_version();
  if (arg.size() < 2 || std::string_view("frmoxtlqbwpdcjaukegvsn").find(static_cast<char>(
                            std::tolower(static_cast<unsigned char>(arg[1])))) == std::string_view::npos) {
    platform::explain("%.*s: switch sconosciuto, ignorato", static_cast<int>(arg.size()), arg.data());
    return;
  }
  switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
    case 'f': ts.f2f = 1; break;
    case 'r': if (text(arg, ts.rob[0])) ts.rtest = 1; break;
    case 'm': if (numeric(arg, ts.mnuminc)) ts.mtest = 1; break;
    case 'o': ts.ordine = 1; break;
    case 'x': ts.rep = 0; break;
    case 't': ts.log = LogMode::fresh; break;
    case 'l': numeric(arg, ts.limrob); break;
    case 'q': if constexpr (!build::dos) ts.quiet = 1; break;
    case 'b': if constexpr (!build::dos) ts.progress = true; break;
    case 'w': numeric(arg, ts.win); break;
    case 'p': numeric(arg, ts.pari); break;
    case 'd': text(arg, ts.outstring); break;
    case 'c': text(arg, ts.extcount); break;
    case 'j': if constexpr (!build::dos) set_jobs(arg); break;
    case 'a': text(arg, ts.archive); break;
    case 'u': if (numeric(arg, ts.run_secs) && ts.run_secs < 0) ts.run_secs = 0; break;
    case 'k': if (numeric(arg, ts.checkpoint_secs) && ts.checkpoint_secs < 0) ts.checkpoint_secs = 0; break;
    case 'e': if constexpr (!build::dos) set_launcher(arg); break;
    case 'g': if (text(arg, ts.pagefile)) ts.gtest = 1; break;
    case 's': set_value(arg, set_settle); break;
    case 'n': set_value(arg, set_round_limit); break;
    case 'v': show_version();
    default: break;
  }
}
}  // namespace

CommandLineState command_line_state;

void apply_arguments(int argc, char** argv) {
  std::string_view refused;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!arg.starts_with('-')) {
      ts.robstring = std::string(arg);
      command_line_state.help_asked = arg == "?";
    } else {
      if (refused.empty() && splits_a_line(arg)) refused = arg;
      apply_switch(arg);
    }
  }
  // Refused once every switch is known, so that -q counts wherever it is.
  if (refused.empty()) return;
  platform::explain("%.2s: un valore con un a capo non e' ammesso", refused.data());
  uso();
}

namespace {
constexpr int kHelpPages = 3;

// The pages' text: the switches, the later switches, the command file.
std::string help_page(int page) {
  std::string text;
  if (page == 3) {
    char heading[160];
    std::snprintf(heading, sizeof heading,
                  "\nIl file di comando deve contenere:\nnumero robot\nnumero partite per incontro\n"
                  "robot del torneo (max %d, comprensivi di path)\n\n", kHelpRobots);
    text = heading;
  }
  for (const char* line : page == 1 ? help_page_one() : page == 2 ? help_page_more() : help_page_two())
    text += line;
  return text;
}

// A page on the screen, left there until a key is pressed.
void screen_page(int page) {
  console::clear();
  console::print("%s%s", help_page(page).c_str(), kKeyPrompt);
  console::refresh();
  console::read_char();
}
}  // namespace

void uso() { uso({}); }

void uso(const std::string& cause) {
  const bool help_asked = command_line_state.help_asked;
  if (ts.quiet && !help_asked) fatal("Errore - digitare qzl ? per ottenere l'aiuto\n", cause);
  // Asked for with "?": nothing went wrong.
  const bool said = !help_asked && !cause.empty();
  // With no screen (quiet mode, or standard output that is no terminal)
  // the same pages are written as plain text, with nothing to wait for.
  if (!console::drawing()) {
    for (int page = 1; page <= kHelpPages; ++page) std::fputs(help_page(page).c_str(), stdout);
    if (said) platform::explain("%s", cause.c_str());
    platform::quit_process(-1);
  }
  if (said) platform::explain_at_exit("%s", cause.c_str());
  for (int page = 1; page <= kHelpPages; ++page) screen_page(page);
  console::leave();
  platform::quit_process(-1);
}

void errore(int status) { errore(status, {}); }

const char* input_error_message(int status) {
  return status == 0   ? "\nErrore nel file .rob\n"
         : status == 1 ? "\nErrore nel file .dat\n"
                       : "\nErrore nella compilazione di un robot\n";
}

void errore(int status, const std::string& detail) { fatal(input_error_message(status), detail); }
