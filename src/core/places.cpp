#include "core/places.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/reading.h"
#include "platform/robots.h"
#include "qzl/state.h"

namespace {
std::string reason() { return std::strerror(errno); }

bool is_engine_copy(const std::string& name) {
  return *build::engine_copy && platform::file_name_key(name) == platform::file_name_key(build::engine_copy);
}

// The two places held open for the whole run, an operating system's
// resource: each the descriptor of its directory, -1 until held, and the
// tournament directory's name in the start directory.
struct HeldPlaces {
  int start = -1;
  int tournament = -1;
  std::string name;
};
HeldPlaces held;

int descriptor(Place place) {
  const int fd = place == Place::start ? held.start : held.tournament;
  return fd < 0 ? platform::kOwnDir : fd;
}

platform::At tournament_dir() { return in_place(Place::tournament, ""); }
}  // namespace

platform::At in_place(Place place, const std::string& name) { return {descriptor(place), name}; }

std::optional<Failure> hold_places(const std::string& dir) {
  held.name = dir;
  held.start = platform::open_dir(".");
  if (held.start < 0) return Failure{"\nImpossibile aprire la directory di partenza\n", ".: " + reason()};
  held.tournament = platform::open_dir(dir);
  if (held.tournament < 0) return Failure{"\nImpossibile entrare nella directory " + dir + "\n", dir + ": " + reason()};
  return std::nullopt;
}

std::optional<Failure> hold_own_places(const std::string& dir, int tournament) {
  held.name = dir;
  held.tournament = tournament;
  held.start = platform::open_dir(".");
  if (held.start < 0) return Failure{"\nImpossibile aprire la directory di partenza\n", ".: " + reason()};
  if (held.tournament < 0) held.tournament = platform::open_own_dir(platform::At{held.start, dir});
  if (held.tournament < 0) return Failure{"\nImpossibile entrare nella directory " + dir + "\n", dir + ": " + reason()};
  return std::nullopt;
}

void release_places() {
  for (int fd : {held.start, held.tournament})
    if (fd >= 0) platform::close_reading(fd);
  held = HeldPlaces{};
}

std::optional<Failure> check_tournament_dir() {
  if (platform::same_dir(held.start, held.name, held.tournament)) return std::nullopt;
  return Failure{"\nLa directory " + held.name + " del torneo e' stata spostata o sostituita\n",
                 held.name + ": non e' piu' la directory in cui si gioca il torneo"};
}

bool tournament_file(const std::string& name) {
  const std::string key = platform::file_name_key(name);
  // cmnd.new is what senders of earlier versions wrote aside.
  for (const char* made : {engine::kReportFile, "cmnd", "cmnd.new"})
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
  if (!platform::list_dir(tournament_dir(), names))
    platform::explain("%s: %s", held.name.c_str(), reason().c_str());
  for (const auto& name : names)
    if (tournament_file(name) && !is_engine_copy(name)) platform::remove_file(in_place(Place::tournament, name));
}

std::string lock_file_name(const std::string& dir) { return dir + ".lck"; }

std::string log_file_name(const std::string& dir) { return dir + ".log"; }

bool remove_tournament_dir() {
  if (!platform::same_dir(held.start, held.name, held.tournament)) return true;
  // A command sent as the tournament ends lands in the emptied directory:
  // it is the tournament's own, and goes with it.
  for (int attempt = 0; !platform::remove_dir(held.name); ++attempt) {
    if ((errno != ENOTEMPTY && errno != EEXIST) || attempt == 3) {
      platform::explain("%s: %s", held.name.c_str(), reason().c_str());
      return false;
    }
    remove_tournament_files();
  }
  platform::remove_file(lock_file_name(held.name));
  return true;
}

bool take_down_tournament_dir(std::span<const std::string> robots) {
  remove_tournament_files();
  engine::discard();
  for (const std::string& robot : robots) platform::remove_robot_entry(tournament_dir(), robot);
  return remove_tournament_dir();
}
