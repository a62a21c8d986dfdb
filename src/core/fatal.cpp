#include "core/fatal.h"

#include <cstdio>

#include "engine/engine.h"
#include "platform/exit.h"
#include "platform/explain.h"
#include "platform/process.h"
#include "platform/screen.h"

namespace {
void (*keep_played)() = nullptr;
}

void on_abort(void (*keep)()) { keep_played = keep; }

void exit_on_failure(const Failure& failure) {
  console::leave();
  std::fputs(failure.message.c_str(), stdout);
  if (!failure.cause.empty()) platform::explain("%s", failure.cause.c_str());
  esci();
}

void fatal(const std::string& message, const std::string& cause) { exit_on_failure({message, cause}); }

void esci() {
  // Once only: a failure while keeping what was played ends here too.
  if (auto keep = keep_played) {
    keep_played = nullptr;
    keep();
  }
  // Engine runs still in flight end with the tournament.
  platform::stop_running_children();
  engine::discard();
  platform::quit_process(-1);
}
