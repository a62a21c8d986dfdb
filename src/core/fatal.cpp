#include "core/fatal.h"

#include "core/failure.h"

#include <cstdio>

#include "platform/files.h"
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

// Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of a
// literal put before a temporary string.
std::string at_place(const std::string& file, long line, const std::string& what) {
  std::string place = file;
  if (line > 0) place += ':' + std::to_string(line);
  place += ": ";
  place += what;
  return place;
}

void stop(const Failure& failure) { fatal(failure.message, failure.cause); }

void esci() {
  // Back to the start directory first, where what was played is kept; a
  // start directory that cannot be entered is no reason to stop leaving.
  if (ts.inside && platform::enter_dir(ts.start_dir_fd)) ts.inside = false;
  // Once only: a failure while keeping what was played ends here too.
  if (auto keep = keep_played) {
    keep_played = nullptr;
    keep();
  }
  // Engine runs still in flight end with the tournament.
  platform::stop_running_children();
  platform::discard_engine();
  if (ts.flog) {
    std::fclose(ts.flog);
    ts.flog = nullptr;
  }
  platform::quit_process(-1);
}
