#include "core/fatal.h"

#include <cstdio>

#include "core/places.h"
#include "platform/engine_copy.h"
#include "platform/exit.h"
#include "platform/explain.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "qzl/state.h"

namespace {
void (*keep_played)() = nullptr;
}

void on_abort(void (*keep)()) { keep_played = keep; }

void fatal(const std::string& message, const std::string& cause) {
  console::leave();
  std::fputs(message.c_str(), stdout);
  if (!cause.empty()) platform::explain("%s", cause.c_str());
  esci();
}

void esci() {
  // Once only: a failure while keeping what was played ends here too.
  if (auto keep = keep_played) {
    keep_played = nullptr;
    if (in_tournament_dir()) leave_tournament_dir();
    keep();
  }
  // Engine runs still in flight end with the tournament.
  platform::stop_running_children();
  platform::discard_engine();
  if (ts.flog) {
    std::fclose(ts.flog);
    ts.flog = nullptr;
  }
  if (in_tournament_dir()) leave_tournament_dir();
  platform::quit_process(-1);
}
