// The tournament directory with every robot in it.
#include "setup/tournament_dir.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/engine_copy.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "setup/cmdline.h"
#include "setup/made_entries.h"
#include "setup/startup.h"

namespace {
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

[[noreturn]] void directory_taken(const std::string& cause = {}) {
  const std::string& d = ts.dirstring;
  fatal("\n\nE' in corso un'altro torneo nella directory " + d + " !\n" +
        "\nSe la directory " + d + " e' stata creata da una esecuzione non andata a buon fine,\n"
        " eliminarla prima di lanciare " + ts.versio + "\n" +
        "\n\nAltrimenti utilizzare -d=xxxx per cambiare directory di destinazione\n",
        cause);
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
void check_name(int i) {
  cut_at(ts.rob[i], '\r');
  cut_at(ts.rob[i], '\n');
  const std::string name = engine_name_of(ts.rob[i]);
  if (name.size() - 1 <= build::engine_name_chars) return;
  const std::string held = name.substr(0, name.size() - 1);
  errore(2, ts.rob[i] + ": il motore non tiene il nome " + held + " (" + std::to_string(held.size()) +
                " caratteri, al massimo " + std::to_string(build::engine_name_chars) + ")");
}

// The report names robots only by their engine names, so two robots that
// would share one could not be told apart (and a preprocessed second one
// would take the first one's place in the directory); and a name that
// begins with '-' would reach the engine as a switch. Either stops the
// set-up before anything is made, as a fault of the robot list.
void check_distinct(int i, int status) {
  const std::string name = engine_name_of(ts.rob[i]);
  if (name.starts_with('-'))
    errore(status, ts.rob[i] + ": il motore leggerebbe il nome " + name.substr(0, name.size() - 1) +
                       " come uno switch");
  for (int k = 0; k < i; ++k)
    if (same_name(engine_name_of(ts.rob[k]), name))
      errore(status, ts.rob[i] + ": il motore lo chiamerebbe " + name.substr(0, name.size() - 1) + " come " +
                         ts.rob[k]);
}

void place(int i) {
  std::string& name = ts.srob[i];
  name = ts.rob[i];
  const std::string file = platform::robot_file(name);
  platform::FilePtr source(platform::open_file(file, "r"));
  if (!source) {
    const int error = errno;
    errore(2, file + ": " + std::strerror(error));
  }
  source.reset();
  if (!platform::place_robot(name, ts.dirstring)) fatal("Errore nell'apertura dei files\n");
  const std::string placed = platform::engine_base(platform::robot_file(name)) + " ";
  name = engine_name_of(ts.rob[i]);
  if (holds(placed, ".pr")) {
    if (const std::string why = platform::run_preprocessor(ts.dirstring, placed); !why.empty())
      fatal("\nErrore nel file " + ts.dirstring + ".rob\no nell'utilizzo del preprocessore\n", file + ": " + why);
    platform::remove_robot_entry(ts.dirstring, placed);
  }
  if (!holds(name, ".r")) errore(2, file + ": non e' un robot .r o .pr");
}

// What a run of this tournament makes in its directory besides its own
// files: each robot as it is placed and as the engine reads it.
std::vector<std::string> made_names() {
  std::vector<std::string> names;
  for (int i = 0; i < ts.numrob; ++i) {
    const std::string placed = platform::engine_base(platform::robot_file(ts.rob[i]));
    const std::string engine = engine_name_of(ts.rob[i]);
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
// and nothing is removed.
void recover_left_dir(const std::vector<std::string>& made) {
  std::vector<std::string> files, dirs;
  auto look = [&](const std::string& dir) {
    std::vector<std::string> names;
    if (!platform::list_dir(dir, names)) directory_taken(dir + ": " + std::strerror(errno));
    for (const auto& name : names) {
      const std::string path = inside(dir, name);
      if (dir == ts.dirstring && is_work_dir_name(name) && platform::is_dir(path)) {
        dirs.push_back(path);
      } else if (own_entry(name, made) && !platform::is_dir(path)) {
        files.push_back(path);
      } else {
        directory_taken(path + ": non e' un file del torneo, la directory resta com'e'");
      }
    }
  };
  look(ts.dirstring);
  for (std::size_t d = 0; d < dirs.size(); ++d) look(dirs[d]);
  for (const auto& file : files)
    if (!platform::remove_file(file) && errno != ENOENT) directory_taken(file + ": " + std::strerror(errno));
  for (const auto& dir : dirs)
    if (!platform::remove_dir(dir) && errno != ENOENT) directory_taken(dir + ": " + std::strerror(errno));
  platform::explain("%s: directory lasciata da un'esecuzione interrotta, ripulita", ts.dirstring.c_str());
}

// The temporaries of the save file that a run killed in the middle of a
// save left beside it: the lock, held now, kept every other writer away
// from them. Another user's file of such a name stays.
void remove_dead_save_temporaries() {
  std::vector<std::string> names;
  if (!platform::list_dir(".", names)) return;
  for (const auto& name : names)
    if (platform::put_file_temporary(name, save_file_name()) && platform::distrust(name).empty())
      platform::remove_file(name);
}

// The entries that the run which left the directory made there, as its
// lock file records them. An earlier version's lock file records none: the
// robots of the command file stand for them, as they did in that version.
std::vector<std::string> left_entries(const std::string& lock) {
  std::string text;
  if (!platform::read_lock_text(text)) directory_taken(lock + ": " + std::strerror(errno));
  MadeEntries made = read_made_entries(text);
  return made.recorded ? std::move(made.names) : made_names();
}

// The entries this run will make, recorded in the lock file before any is
// made: a run that dies from here on leaves a directory known by what it
// made. On a failure nothing is left that this start made.
void record_made(const std::string& lock, platform::Lock held, bool dir_made) {
  if (platform::write_lock_text(made_entries_text(made_names()))) return;
  const int error = errno;
  if (dir_made) platform::remove_dir(ts.dirstring);
  if (held == platform::Lock::made) platform::remove_file(lock);
  fatal("Errore nell'apertura dei files\n", lock + ": " + std::strerror(error));
}

// The lock of the tournament directory, held from here on; anything but a
// lock this process holds now stops the start.
platform::Lock take_dir_lock(const std::string& lock) {
  std::string detail;
  const platform::Lock held = platform::take_lock(lock, detail);
  if (held == platform::Lock::busy)
    directory_taken(ts.dirstring + ": il torneo e' in corso, un altro processo lo gioca" +
                    (detail.empty() ? "" : " (" + lock + ": " + detail + ")"));
  if (held == platform::Lock::refused) directory_taken(lock + ": " + detail + ", la directory resta com'e'");
  if (held == platform::Lock::failed) directory_taken(lock + ": " + std::strerror(errno));
  return held;
}

// The tournament directory, new, or left by a run that died; its lock is
// held while this process plays in it. A directory and a lock file are the
// user's own only when nobody else may have put anything there.
void make_tournament_dir() {
  if (ts.dirstring.empty()) directory_taken();
  const std::string lock = lock_file_name();
  const platform::Lock held = take_dir_lock(lock);
  if (held == platform::Lock::taken) remove_dead_save_temporaries();
  if (platform::make_dir(ts.dirstring)) {
    record_made(lock, held, true);
    return;
  }
  const int error = errno;
  // A directory is the program's own only when its lock file was there.
  if (error == EEXIST && held == platform::Lock::taken) {
    if (const std::string why = platform::distrust(ts.dirstring); !why.empty())
      directory_taken(ts.dirstring + ": " + why + ", la directory resta com'e'");
    recover_left_dir(left_entries(lock));
    record_made(lock, held, false);
    return;
  }
  if (held == platform::Lock::made) platform::remove_file(lock);
  if (error != EEXIST) directory_taken(ts.dirstring + ": " + std::strerror(error));
  directory_taken(ts.dirstring + (platform::is_dir(ts.dirstring)
                                      ? ": la directory c'era gia' senza " + lock + ": non l'ha fatta qzl, resta com'e'"
                                      : ": c'e' gia' un file con questo nome, resta com'e'"));
}
}  // namespace

void build_tournament_dir(int status) {
  for (int i = 0; i < ts.numrob; ++i) check_name(i);
  for (int i = 0; i < ts.numrob; ++i) check_distinct(i, status);
  make_tournament_dir();
  hold_places();
  const platform::PreparedEngine engine = platform::prepare_engine(ts.dirstring);
  if (!engine.failure.empty()) fatal(engine.failure);
  ts.fake = engine.fake;
  ts.fk = engine.fk;
  for (int i = 0; i < ts.numrob; ++i) place(i);
}
