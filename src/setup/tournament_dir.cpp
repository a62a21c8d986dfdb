// The tournament directory with every robot in it.
#include <cerrno>
#include <cstring>
#include <string>

#include "core/fatal.h"
#include "platform/engine_copy.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "setup/cmdline.h"
#include "setup/init.h"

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

[[noreturn]] void directory_taken() {
  const std::string& d = ts.dirstring;
  fatal("\n\nE' in corso un'altro torneo nella directory " + d + " !\n" +
        "\nSe la directory " + d + " e' stata creata da una esecuzione non andata a buon fine,\n"
        " eliminarla prima di lanciare " + ts.versio + "\n" +
        "\n\nAltrimenti utilizzare -d=xxxx per cambiare directory di destinazione\n");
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
// would take the first one's place in the directory).
void check_distinct(int i) {
  const std::string name = engine_name_of(ts.rob[i]);
  for (int k = 0; k < i; ++k)
    if (same_name(engine_name_of(ts.rob[k]), name))
      fatal("Errore nell'apertura dei files\n", ts.rob[i] + ": il motore lo chiamerebbe " +
                                                   name.substr(0, name.size() - 1) + " come " + ts.rob[k]);
}

void place(int i) {
  check_distinct(i);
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
    if (!platform::run_preprocessor(ts.dirstring, placed))
      fatal("\nErrore nel file " + ts.dirstring + ".rob\no nell'utilizzo del preprocessore\n");
    platform::remove_robot_entry(ts.dirstring, placed);
  }
  if (!holds(name, ".r")) errore(2, file + ": non e' un robot .r o .pr");
}
}  // namespace

void build_tournament_dir() {
  for (int i = 0; i < ts.numrob; ++i) check_name(i);
  if (ts.dirstring.empty() || !platform::make_dir(ts.dirstring)) directory_taken();
  if (const std::string failure = platform::prepare_engine(); !failure.empty()) fatal(failure);
  for (int i = 0; i < ts.numrob; ++i) place(i);
}
