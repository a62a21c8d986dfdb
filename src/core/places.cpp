#include "core/places.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/fatal.h"
#include "platform/files.h"
#include "qzl/state.h"

namespace {
int start_dir = -1;
int tournament_dir = -1;
bool inside = false;

std::string reason() { return std::strerror(errno); }
}  // namespace

void hold_places() {
  start_dir = platform::open_dir(".");
  if (start_dir < 0) fatal("\nImpossibile aprire la directory di partenza\n", ".: " + reason());
  tournament_dir = platform::open_dir(ts.dirstring);
  if (tournament_dir < 0)
    fatal("\nImpossibile entrare nella directory " + ts.dirstring + "\n", ts.dirstring + ": " + reason());
}

void enter_tournament_dir() {
  if (!platform::enter_dir(tournament_dir))
    fatal("\nImpossibile entrare nella directory " + ts.dirstring + "\n", ts.dirstring + ": " + reason());
  inside = true;
}

void leave_tournament_dir() {
  inside = false;
  if (start_dir >= 0 && !platform::enter_dir(start_dir))
    fatal("\nImpossibile tornare alla directory di partenza\n", reason());
}

bool in_tournament_dir() { return inside; }

void check_tournament_dir() {
  if (platform::same_dir(start_dir, ts.dirstring, tournament_dir)) return;
  fatal("\nLa directory " + ts.dirstring + " del torneo e' stata spostata o sostituita\n",
        ts.dirstring + ": non e' piu' la directory in cui si gioca il torneo");
}

std::string lock_file_name() { return ts.dirstring + ".lck"; }

void remove_tournament_dir() {
  if (!platform::same_dir(start_dir, ts.dirstring, tournament_dir)) return;
  if (platform::remove_dir(ts.dirstring)) platform::remove_file(lock_file_name());
}
