// Recognition of the arguments and the help pages.
#include "setup/cmdline.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/fatal.h"
#include "platform/exit.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "text/numbers.h"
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
// A numeric switch needs its '='; without it the switch is ignored.
bool numeric(std::string_view arg, Int& field) {
  if (arg.find('=') == std::string_view::npos) return false;
  field = getval(arg);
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

void apply_switch(std::string_view arg) {
  if (arg.size() < 2) return;
  switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
    case 'f': ts.f2f = 1; break;
    case 'r': if (text(arg, ts.rob[0])) ts.rtest = 1; break;
    case 'm': if (numeric(arg, ts.mnuminc)) ts.mtest = 1; break;
    case 'o': ts.ordine = 1; break;
    case 'x': ts.rep = 0; break;
    case 't': ts.log = LogMode::fresh; break;
    case 'l': numeric(arg, ts.limrob); break;
    case 'q': if constexpr (!build::dos) ts.quiet = 1; break;
    case 'w': numeric(arg, ts.win); break;
    case 'p': numeric(arg, ts.pari); break;
    case 'd': text(arg, ts.outstring); break;
    case 'c': text(arg, ts.extcount); break;
    case 'j': if constexpr (!build::dos) set_jobs(arg); break;
    case 'a': text(arg, ts.archive); break;
    case 'k': if (numeric(arg, ts.checkpoint_secs) && ts.checkpoint_secs < 0) ts.checkpoint_secs = 0; break;
    default: break;
  }
}
}  // namespace

void apply_arguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!arg.starts_with('-'))
      ts.robstring = std::string(arg);
    else
      apply_switch(arg);
  }
}

namespace {
void help_key() {
  console::refresh();
  console::read_char();
}
}  // namespace

void uso() {
  if (ts.quiet) fatal("Errore - digitare qzl ? per ottenere l'aiuto\n");
  console::clear();
  for (const char* line : help_page_one()) console::print("%s", line);
  help_key();
  console::clear();
  console::print("\nIl file di comando deve contenere:\nnumero robot\nnumero incontri\n"
                "robot del torneo (max %d, comprensivi di path)\n\n", kHelpRobots);
  for (const char* line : help_page_two()) console::print("%s", line);
  help_key();
  console::leave();
  platform::quit_process(-1);
}

void errore(int status) { errore(status, {}); }

void errore(int status, const std::string& detail) {
  fatal(status == 0   ? "\nErrore nel file .rob\n"
        : status == 1 ? "\nErrore nel file .dat\n"
                      : "\nErrore nella compilazione di un robot\n",
        detail);
}
