// The tournament directory with every robot in it.
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/engine_copy.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "qzl/state.h"
#include "setup/cmdline.h"
#include "setup/init.h"

namespace {
void cut_at(std::string& text, char ch) {
  if (auto pos = text.find(ch); pos != std::string::npos) text.erase(pos);
}

// Whether an engine name holds an extension text; DOS file names know no
// case, so ALFA.R is a robot there.
bool holds(const std::string& name, const char* text) {
  if constexpr (!build::dos) return name.find(text) != std::string::npos;
  std::string lower = name;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower.find(text) != std::string::npos;
}

[[noreturn]] void directory_taken() {
  console::leave();
  std::printf("\n\nE' in corso un'altro torneo nella directory %s !\n", ts.dirstring.c_str());
  std::printf("\nSe la directory %s e' stata creata da una esecuzione non andata a buon fine,\n"
              " eliminarla prima di lanciare %s\n", ts.dirstring.c_str(), ts.versio.c_str());
  std::printf("\n\nAltrimenti utilizzare -d=xxxx per cambiare directory di destinazione\n");
  platform::quit_process(-1);
}

[[noreturn]] void fail(const char* message) {
  console::leave();
  std::printf("%s", message);
  platform::quit_process(-1);
}

void place(int i) {
  std::string& name = ts.srob[i];
  cut_at(ts.rob[i], '\r');
  cut_at(ts.rob[i], '\n');
  name = ts.rob[i];
  platform::FilePtr source(platform::open_file(platform::robot_file(name), "r"));
  if (!source) errore(2);
  source.reset();
  if (!platform::place_robot(name, ts.dirstring)) fail("Errore nell'apertura dei files\n");
  // The name the engine will see: the file the path reaches, without its
  // directories (the Linux build reads a backslash as a shell would).
  name = platform::engine_base(platform::robot_file(name)) + " ";
  if (holds(name, ".pr")) {
    if (!platform::run_preprocessor(ts.dirstring, name)) {
      console::leave();
      std::printf("\nErrore nel file %s.rob\no nell'utilizzo del preprocessore\n", ts.dirstring.c_str());
      platform::quit_process(-1);
    }
    platform::remove_robot_entry(ts.dirstring, name);
    cut_at(name, '.');
    name += ".r ";
  }
  if (!holds(name, ".r")) errore(2);
}
}  // namespace

void build_tournament_dir() {
  if (ts.dirstring.empty() || !platform::make_dir(ts.dirstring)) directory_taken();
  platform::prepare_engine();
  for (int i = 0; i < ts.numrob; ++i) place(i);
}
