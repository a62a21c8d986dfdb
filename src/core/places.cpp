/*
 * Keeps the tournament's file work tied to two open directory descriptors, the start directory and
 * the tournament directory, both stored in the shared state. hold_places must run first, since the
 * moves and the identity checks use those descriptors. Entering and leaving keep ts.inside in step
 * with the current directory, and the abort exit reads that flag to find its way back. Removal
 * goes by name from the start directory, after a check that the name still reaches the held
 * directory.
 */
#include "core/places.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "platform/engine_copy.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "qzl/state.h"

namespace {
std::string reason() { return std::strerror(errno); }

bool is_engine_copy(const std::string& name) {
  return *build::engine_copy && platform::file_name_key(name) == platform::file_name_key(build::engine_copy);
}
}  // namespace

// Relative names resolve from here, so this must be called while the start directory is still the
// current one.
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
  // Set only once the move has succeeded, so a failed entry does not make the abort exit try to go
  // back.
  ts.inside = true;
}

void leave_tournament_dir() {
  // Cleared before the move: if it fails, fatal() reaches esci(), which would otherwise try the
  // same move again.
  ts.inside = false;
  if (ts.start_dir_fd >= 0 && !platform::enter_dir(ts.start_dir_fd))
    fatal("\nImpossibile tornare alla directory di partenza\n", reason());
}

void check_tournament_dir() {
  if (platform::same_dir(ts.start_dir_fd, ts.dirstring, ts.tournament_dir_fd)) return;
  fatal("\nLa directory " + ts.dirstring + " del torneo e' stata spostata o sostituita\n",
        ts.dirstring + ": non e' piu' la directory in cui si gioca il torneo");
}

bool tournament_file(const std::string& name) {
  const std::string key = platform::file_name_key(name);
  // cmnd.new is what senders of earlier versions wrote aside.
  for (const char* made : {platform::kReportFile, "cmnd", "cmnd.new"})
    if (key == platform::file_name_key(made)) return true;
  if (is_engine_copy(name)) return true;
  return platform::put_file_temporary(name, "cmnd");
}

std::string work_dir_name(std::size_t slot) { return "run-" + std::to_string(slot + 1) + ".d"; }

bool is_work_dir_name(const std::string& name) {
  // The prefix and suffix take 6 characters, so "run-.d" is refused and "run-1.d", with 7, passes.
  return name.length() > 6 && name.starts_with("run-") && name.ends_with(".d");
}

void remove_tournament_files() {
  std::vector<std::string> names;
  if (!platform::list_dir(".", names))
    platform::explain("%s: %s", ts.dirstring.c_str(), reason().c_str());
  for (const auto& name : names)
    if (tournament_file(name) && !is_engine_copy(name)) platform::remove_file(name);
}

std::string lock_file_name() { return ts.dirstring + ".lck"; }

std::string log_file_name() { return ts.dirstring + ".log"; }

bool remove_tournament_dir() {
  if (!platform::same_dir(ts.start_dir_fd, ts.dirstring, ts.tournament_dir_fd)) return true;
  // A command sent as the tournament ends lands in the emptied directory:
  // it is the tournament's own, and goes with it.
  for (int attempt = 0; !platform::remove_dir(ts.dirstring); ++attempt) {
    // A directory that is not empty may give either error code. Attempts 0 to 2 clean and retry; a
    // fourth failed removal, or another error at once, gives up and leaves the lock file in place.
    if ((errno != ENOTEMPTY && errno != EEXIST) || attempt == 3) {
      platform::explain("%s: %s", ts.dirstring.c_str(), reason().c_str());
      return false;
    }
    enter_tournament_dir();
    remove_tournament_files();
    leave_tournament_dir();
  }
  platform::remove_file(lock_file_name());
  return true;
}

bool take_down_tournament_dir() {
  enter_tournament_dir();
  remove_tournament_files();
  // The cleaning above skips the engine copy, so it is discarded separately, before the directory
  // is removed.
  platform::discard_engine();
  for (int i = 0; i < ts.numrob; ++i) platform::remove_robot_entry("", ts.srob[i]);
  leave_tournament_dir();
  return remove_tournament_dir();
}
