#include "core/fatal.h"

#include <cstdio>
#include <utility>

#include "engine/engine.h"
#include "platform/exit.h"
#include "platform/explain.h"
#include "platform/process.h"
#include "platform/screen.h"

namespace {
// The one record the exit keeps: what to call to keep what was played,
// bound by main to its checkpoints (see on_abort).
std::function<void()> keep_played;
}  // namespace

void on_abort(std::function<void()> keep) { keep_played = std::move(keep); }

void exit_on_failure(const Failure& failure) {
  console::leave();
  std::fputs(failure.message.c_str(), stdout);
  if (!failure.cause.empty()) platform::explain("%s", failure.cause.c_str());
  esci();
}

void fatal(const std::string& message, const std::string& cause) { exit_on_failure({message, cause}); }

void esci() {
  // Once only: a failure while keeping what was played ends here too.
  if (keep_played) {
    const std::function<void()> keep = std::move(keep_played);
    keep_played = nullptr;
    keep();
  }
  // Engine runs still in flight end with the tournament.
  platform::stop_running_children();
  engine::discard();
  platform::quit_process(-1);
}
