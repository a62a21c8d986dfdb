#include "core/fatal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/engine_copy.h"
#include "platform/exit.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "qzl/state.h"

namespace {
bool inside = false;  // the current directory is the tournament directory
}

void fatal(const std::string& message, const std::string& cause) {
  console::leave();
  std::fputs(message.c_str(), stdout);
  if (!cause.empty()) platform::explain("%s", cause.c_str());
  esci();
}

void esci() {
  // Engine runs still in flight end with the tournament.
  platform::stop_running_children();
  platform::discard_engine();
  if (ts.flog) {
    std::fclose(ts.flog);
    ts.flog = nullptr;
  }
  if (inside && !platform::change_dir(".."))
    platform::explain("%s: %s", "..", std::strerror(errno));
  platform::quit_process(-1);
}

void enter_tournament_dir() {
  if (!platform::change_dir(ts.dirstring)) {
    const int error = errno;
    fatal("\nImpossibile entrare nella directory " + ts.dirstring + "\n",
          ts.dirstring + ": " + std::strerror(error));
  }
  inside = true;
}

void leave_tournament_dir() {
  inside = false;
  if (!platform::change_dir("..")) {
    const int error = errno;
    fatal("\nImpossibile tornare alla directory di partenza\n", "..: " + std::string(std::strerror(error)));
  }
}
