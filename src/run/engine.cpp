// The engine command line and the run.
#include "run/engine.h"

#include <cstdio>

#include "platform/engine_copy.h"
#include "platform/exit.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "results/match_log.h"
#include "run/schedule.h"

namespace {
std::string pars;
std::string count_text;  // "-m" and the count field, without its blank
}

void convert_x_mode() {
  if (ts.rep == 0) {
    ts.rep = ts.numinc;
    ts.numinc = 1;
  }
}

std::string count_field(Int numinc, bool f2f) {
  char field[16];
  std::snprintf(field, sizeof field, f2f ? "%04d" : "%02d", static_cast<int>(numinc));
  return field;
}

void build_prefix() {
  count_text = "-m" + count_field(ts.numinc, ts.f2f);
  if constexpr (build::dos)
    pars = "c<nul>L -l200000 ";
  else
    pars = "crobots </dev/null >L 2>/dev/null -l200000 ";
  pars += count_text + " " + ts.fk;
}

const std::string& prefix() { return pars; }

void run_failed(const std::string& parameter, const platform::ProcStatus& status) {
  if constexpr (build::dos) {
    console::clear();
    if (parameter.size() > 123)
      std::printf("\nErrore DOS: riga di comando troppo lunga: %d caratteri\n"
                  "Ridurre la lunghezza dei path dei robot (max CMDLINE = 123 caratteri)\n",
                  static_cast<int>(parameter.size()));
    else
      std::printf("\nErrore DOS nell'esecuzione di crobots.exe\nProgramma interrotto\n");
  } else {
    console::leave();
    std::printf("\nCMDLINE=%s\n", parameter.c_str());
    std::printf("\nProgramma interrotto\n");
  }
  platform::explain("%s", platform::engine_failure(status).c_str());
  esci();
}

void interrupted(const std::string& parameter) {
  console::leave();
  std::printf("\nCMDLINE=%s\n", parameter.c_str());
  std::printf("\nInterruzione richiesta durante il salvataggio: torneo non salvato\n");
  std::printf("\nProgramma interrotto\n");
  esci();
}

namespace {
// The DOS build places the cursor before each run, where the engine copy
// writes, or shows its own progress line for an engine it could not patch.
void place_cursor(std::int32_t c, Count k) {
  if constexpr (build::dos) {
    if (ts.fake) {
      console::move(20, 0);
      console::print("In corso: Match %ld su %ld", static_cast<long>(ts.bias + c + 1),
                    static_cast<long>(ts.bias + static_cast<long>(k)));
      console::clear_to_eol();
    } else {
      console::move(ts.f2f ? 16 : 15, 0);
    }
  }
}
}  // namespace

platform::EngineCommand engine_command(const signed char* order) {
  platform::EngineCommand cmd;
  cmd.text = pars;
  cmd.count = count_text;
  cmd.fk = ts.fk;
  for (int p = 0; p < entry_width(); ++p) {
    const std::string& name = ts.srob[order[p]];
    cmd.names.push_back(name);
    cmd.text += name;
  }
  return cmd;
}

void engine_run(std::int32_t c, Count k) {
  if (ts.f2f)
    mischiaf2f(c, ts.in.data());
  else
    mischia(c, ts.in.data());
  const platform::EngineCommand cmd = engine_command(&ts.in[static_cast<std::size_t>(c) * entry_width()]);
  place_cursor(c, k);
  if (platform::abort_requested()) interrupted(cmd.text);
  const platform::ProcStatus status = platform::run_engine(cmd);
  if (platform::abort_requested()) interrupted(cmd.text);
  if (!status.ok()) run_failed(cmd.text, status);
}

void esci() {
  platform::discard_engine();
  close_log();
  platform::change_dir("..");
  platform::quit_process(-1);
}
