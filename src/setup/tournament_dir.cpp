// The tournament directory with every robot in it.
#include "setup/tournament_dir.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/places.h"
#include "engine/engine.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "setup/init.h"
#include "setup/made_entries.h"
#include "setup/startup.h"

namespace {
using Fault = std::optional<Failure>;

// What every step of the building reads: the directory, the program's
// version for the message of a directory taken, and the robots.
struct Site {
  const std::string& dir;
  const std::string& version;
  const RobotFiles& robots;
};

void cut_at(std::string& text, char ch) {
  if (auto pos = text.find(ch); pos != std::string::npos) text.erase(pos);
}

// Whether an engine name holds an extension text, as the platform's file
// names compare (ALFA.R is a robot on DOS).
bool holds(const std::string& name, const char* text) {
  return platform::file_name_key(name).find(text) != std::string::npos;
}

// Whether two engine names are one file name on this platform.
bool same_name(const std::string& a, const std::string& b) {
  return platform::file_name_key(a) == platform::file_name_key(b);
}

Failure open_failed(const std::string& cause = {}) { return {"Errore nell'apertura dei files\n", cause}; }

// The directory cannot be had: the user is told to delete it or to choose
// another with -d.
Failure directory_taken(const Site& site, const std::string& cause = {}) {
  const std::string& d = site.dir;
  return {"\n\nE' in corso un'altro torneo nella directory " + d + " !\n" +
              "\nSe la directory " + d + " e' stata creata da una esecuzione non andata a buon fine,\n"
              " eliminarla prima di lanciare " + site.version + "\n" +
              "\n\nAltrimenti utilizzare -d=xxxx per cambiare directory di destinazione\n",
          cause};
}

// The name the engine will see: the file the path reaches, without its
// directories (the Linux build reads a backslash as a shell would), and
// the preprocessor's ".r" for a ".pr" robot; with its trailing blank.
std::string engine_name_of(const std::string& path) {
  std::string name = platform::engine_base(platform::robot_file(path)) + " ";
  if (holds(name, ".pr")) {
    cut_at(name, '.');
    name += ".r ";
  }
  return name;
}

// A name the engine cannot hold would overrun it and garble its report:
// refused before anything is built.
Fault check_name(std::string& path) {
  cut_at(path, '\r');
  cut_at(path, '\n');
  const std::string name = engine_name_of(path);
  if (name.size() - 1 <= engine::kNameChars) return std::nullopt;
  const std::string held = name.substr(0, name.size() - 1);
  return list_fault(2, path + ": il motore non tiene il nome " + held + " (" + std::to_string(held.size()) +
                           " caratteri, al massimo " + std::to_string(engine::kNameChars) + ")");
}

// The report names robots only by their engine names, so two robots that
// would share one could not be told apart (and a preprocessed second one
// would take the first one's place in the directory); and a name that
// begins with '-' would reach the engine as a switch. Either stops the
// set-up before anything is made, as a fault of the robot list.
Fault check_distinct(std::span<const std::string> paths, std::size_t i, int status) {
  const std::string name = engine_name_of(paths[i]);
  if (name.starts_with('-'))
    return list_fault(status, paths[i] + ": il motore leggerebbe il nome " + name.substr(0, name.size() - 1) +
                                  " come uno switch");
  for (std::size_t k = 0; k < i; ++k)
    if (same_name(engine_name_of(paths[k]), name))
      return list_fault(status, paths[i] + ": il motore lo chiamerebbe " + name.substr(0, name.size() - 1) +
                                    " come " + paths[k]);
  return std::nullopt;
}

// Puts robot i into the directory, preprocessed when it is a ".pr" one,
// and writes the name the engine knows it by.
Fault place(const Site& site, std::size_t i) {
  const std::string& path = site.robots.paths[i];
  std::string& name = site.robots.engine_names[i];
  name = path;
  const std::string file = platform::robot_file(name);
  platform::FilePtr source(platform::open_file(in_place(Place::start, file), "r"));
  if (!source) {
    const int error = errno;
    return list_fault(2, file + ": " + std::strerror(error));
  }
  source.reset();
  if (!platform::place_robot(name, in_place(Place::tournament, ""), site.dir)) return open_failed();
  const std::string placed = platform::engine_base(platform::robot_file(name)) + " ";
  name = engine_name_of(path);
  if (holds(placed, ".pr")) {
    if (const std::string why = platform::run_preprocessor(site.dir, placed); !why.empty())
      return Failure{"\nErrore nel file " + site.dir + ".rob\no nell'utilizzo del preprocessore\n", file + ": " + why};
    // The preprocessor wrote by the directory's name: a directory that no
    // longer has it is not played in.
    if (std::optional<Failure> moved = check_tournament_dir()) return *moved;
    platform::remove_robot_entry(in_place(Place::tournament, ""), placed);
  }
  if (!holds(name, ".r")) return list_fault(2, file + ": non e' un robot .r o .pr");
  return std::nullopt;
}

// What a run of this tournament makes in its directory besides its own
// files: each robot as it is placed and as the engine reads it.
std::vector<std::string> made_names(std::span<const std::string> paths) {
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    const std::string placed = platform::engine_base(platform::robot_file(path));
    const std::string engine = engine_name_of(path);
    names.push_back(placed);
    if (!same_name(placed + " ", engine)) names.push_back(engine.substr(0, engine.size() - 1));
  }
  return names;
}

// Whether name is one that a run which made the entries made makes there.
bool own_entry(const std::string& name, const std::vector<std::string>& made) {
  if (tournament_file(name)) return true;
  for (const std::string& entry : made)
    if (same_name(name, entry)) return true;
  return false;
}

std::string inside(const std::string& dir, const std::string& name) { return dir + build::separator + name; }

// A directory whose lock nobody holds was left by a run that died: what
// that run made there (its own files and the entries made) is removed, and
// the tournament goes on in it. Anything else found there stops the start,
// and nothing is removed. Every entry is reached through the directory
// held as left; the messages name it as the user does.
Fault recover_left_dir(const Site& site, int left, const std::vector<std::string>& made) {
  std::vector<std::string> files, dirs;  // names inside left
  auto look = [&](const std::string& sub) -> Fault {
    const std::string dir = sub.empty() ? site.dir : inside(site.dir, sub);
    std::vector<std::string> names;
    if (!platform::list_dir(platform::At{left, sub}, names)) return directory_taken(site, dir + ": " + std::strerror(errno));
    for (const auto& name : names) {
      const std::string entry = sub.empty() ? name : inside(sub, name);
      if (sub.empty() && is_work_dir_name(name) && platform::is_dir(platform::At{left, entry})) {
        dirs.push_back(entry);
      } else if (own_entry(name, made) && !platform::is_dir(platform::At{left, entry})) {
        files.push_back(entry);
      } else {
        return directory_taken(site, inside(dir, name) + ": non e' un file del torneo, la directory resta com'e'");
      }
    }
    return std::nullopt;
  };
  if (Fault fault = look("")) return fault;
  for (std::size_t d = 0; d < dirs.size(); ++d)
    if (Fault fault = look(dirs[d])) return fault;
  for (const auto& file : files)
    if (!platform::remove_file(platform::At{left, file}) && errno != ENOENT)
      return directory_taken(site, inside(site.dir, file) + ": " + std::strerror(errno));
  for (const auto& dir : dirs)
    if (!platform::remove_dir(platform::At{left, dir}) && errno != ENOENT)
      return directory_taken(site, inside(site.dir, dir) + ": " + std::strerror(errno));
  platform::explain("%s: directory lasciata da un'esecuzione interrotta, ripulita", site.dir.c_str());
  return std::nullopt;
}

// The directory a run that died left, held open for its recovery: a real
// directory, the user's alone, and never a link that took its name since
// it was judged. -1 with the fault.
int hold_left_dir(const Site& site, Fault& fault) {
  const int left = platform::open_own_dir(in_place(Place::start, site.dir));
  if (left < 0) {
    fault = directory_taken(site, site.dir + ": " + std::strerror(errno));
    return -1;
  }
  if (const std::string why = platform::distrust_dir(left); !why.empty()) {
    fault = directory_taken(site, site.dir + ": " + why + ", la directory resta com'e'");
    return -1;
  }
  return left;
}

// The temporaries of the save file that a run killed in the middle of a
// save left beside it: the lock, held now, kept every other writer away
// from them. Another user's file of such a name stays.
void remove_dead_save_temporaries(const std::string& dir) {
  std::vector<std::string> names;
  if (!platform::list_dir(".", names)) return;
  const std::string save_file = save_file_name(dir);
  for (const auto& name : names)
    if (platform::put_file_temporary(name, save_file) && platform::distrust(name).empty())
      platform::remove_file(name);
}

// The entries that the run which left the directory made there, as its
// lock file records them. An earlier version's lock file records none: the
// robots of the command file stand for them, as they did in that version.
Found<std::vector<std::string>> left_entries(const Site& site, const std::string& lock) {
  std::string text;
  if (!platform::read_lock_text(text)) return directory_taken(site, lock + ": " + std::strerror(errno));
  MadeEntries made = read_made_entries(text);
  return made.recorded ? std::move(made.names) : made_names(site.robots.paths);
}

// The entries this run will make, recorded in the lock file before any is
// made: a run that dies from here on leaves a directory known by what it
// made. On a failure nothing is left that this start made.
Fault record_made(const Site& site, const std::string& lock, platform::Lock held, bool dir_made) {
  if (platform::write_lock_text(made_entries_text(made_names(site.robots.paths)))) return std::nullopt;
  const int error = errno;
  if (dir_made) platform::remove_dir(in_place(Place::start, site.dir));
  if (held == platform::Lock::made) platform::remove_file(lock);
  return open_failed(lock + ": " + std::strerror(error));
}

// The lock of the tournament directory, held from here on; anything but a
// lock this process holds now stops the start.
Found<platform::Lock> take_dir_lock(const Site& site, const std::string& lock) {
  std::string detail;
  const platform::Lock held = platform::take_lock(lock, detail);
  if (held == platform::Lock::busy)
    return directory_taken(site, site.dir + ": il torneo e' in corso, un altro processo lo gioca" +
                                     (detail.empty() ? "" : " (" + lock + ": " + detail + ")"));
  if (held == platform::Lock::refused) return directory_taken(site, lock + ": " + detail + ", la directory resta com'e'");
  if (held == platform::Lock::failed) return directory_taken(site, lock + ": " + std::strerror(errno));
  return held;
}

// The tournament directory, new, or left by a run that died, and held
// from then on: nothing is placed in it or removed from it by its name; its
// lock is held while this process plays in it. A directory and a lock file are the
// user's own only when nobody else may have put anything there.
Fault make_tournament_dir(const Site& site) {
  const std::string& dir = site.dir;
  if (dir.empty()) return directory_taken(site);
  const std::string lock = lock_file_name(dir);
  Found<platform::Lock> taken = take_dir_lock(site, lock);
  if (!taken) return taken.failure();
  const platform::Lock held = *taken;
  if (held == platform::Lock::taken) remove_dead_save_temporaries(dir);
  if (platform::make_dir(in_place(Place::start, dir))) {
    if (Fault fault = record_made(site, lock, held, true)) return fault;
    return hold_own_places(dir);
  }
  const int error = errno;
  // A directory is the program's own only when its lock file was there.
  if (error == EEXIST && held == platform::Lock::taken) {
    if (const std::string why = platform::distrust(dir); !why.empty())
      return directory_taken(site, dir + ": " + why + ", la directory resta com'e'");
    Found<std::vector<std::string>> left = left_entries(site, lock);
    if (!left) return left.failure();
    Fault fault;
    const int left_dir = hold_left_dir(site, fault);
    if (fault) return fault;
    if ((fault = recover_left_dir(site, left_dir, *left))) return fault;
    if ((fault = record_made(site, lock, held, false))) return fault;
    return hold_own_places(dir, left_dir);
  }
  if (held == platform::Lock::made) platform::remove_file(lock);
  if (error != EEXIST) return directory_taken(site, dir + ": " + std::strerror(error));
  return directory_taken(site, dir + (platform::is_dir(dir)
                                          ? ": la directory c'era gia' senza " + lock + ": non l'ha fatta qzl, resta com'e'"
                                          : ": c'e' gia' un file con questo nome, resta com'e'"));
}
}  // namespace

Found<engine::Prepared> build_tournament_dir(const std::string& dir, const RobotFiles& robots,
                                                     const std::string& version, int status) {
  const Site site{dir, version, robots};
  for (std::string& path : robots.paths)
    if (Fault fault = check_name(path)) return *fault;
  for (std::size_t i = 0; i < robots.paths.size(); ++i)
    if (Fault fault = check_distinct(robots.paths, i, status)) return *fault;
  if (Fault fault = make_tournament_dir(site)) return *fault;
  Found<engine::Prepared> prepared = engine::prepare(dir);
  if (!prepared) return prepared.failure();
  for (std::size_t i = 0; i < robots.paths.size(); ++i)
    if (Fault fault = place(site, i)) return *fault;
  return prepared;
}
