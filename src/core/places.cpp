#include "core/places.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/fatal.h"
#include "platform/files.h"
#include "qzl/state.h"

namespace {
std::string reason() { return std::strerror(errno); }
}  // namespace

void hold_places() {
  ts.start_dir_fd = platform::open_dir(".");
  if (ts.start_dir_fd < 0) fatal("\nImpossibile aprire la directory di partenza\n", ".: " + reason());
  ts.tournament_dir_fd = platform::open_dir(ts.dirstring);
  if (ts.tournament_dir_fd < 0)
    fatal("\nImpossibile entrare nella directory " + ts.dirstring + "\n", ts.dirstring + ": " + reason());
}

void enter_tournament_dir() {
  if (!platform::enter_dir(ts.tournament_dir_fd))
    fatal("\nImpossibile entrare nella directory " + ts.dirstring + "\n", ts.dirstring + ": " + reason());
  ts.inside = true;
}

void leave_tournament_dir() {
  ts.inside = false;
  if (ts.start_dir_fd >= 0 && !platform::enter_dir(ts.start_dir_fd))
    fatal("\nImpossibile tornare alla directory di partenza\n", reason());
}

void check_tournament_dir() {
  if (platform::same_dir(ts.start_dir_fd, ts.dirstring, ts.tournament_dir_fd)) return;
  fatal("\nLa directory " + ts.dirstring + " del torneo e' stata spostata o sostituita\n",
        ts.dirstring + ": non e' piu' la directory in cui si gioca il torneo");
}

std::string lock_file_name() { return ts.dirstring + ".lck"; }

std::string log_file_name() { return ts.dirstring + ".log"; }

void remove_tournament_dir() {
  if (!platform::same_dir(ts.start_dir_fd, ts.dirstring, ts.tournament_dir_fd)) return;
  if (platform::remove_dir(ts.dirstring)) platform::remove_file(lock_file_name());
}
