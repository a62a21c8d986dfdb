// A second instance of the program meets the running tournament only
// through the file "cmnd".
#include "run/remote.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/fatal.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "qzl/state.h"
#include "text/texts.h"

namespace {
// A tournament is known by its directory: a name with none is no
// tournament of the sender's directory.
std::string why_not_sent(const std::string& name, const std::string& path, int error) {
  if (!name.empty() && (error == ENOENT || error == ENOTDIR)) {
    const std::string dir = path.substr(0, path.size() - std::string("/cmnd").size());
    return "nessun torneo di nome " + dir + " qui (" + dir +
           (error == ENOENT ? " non esiste)" : " non e' una directory)");
  }
  return path + ": " + std::strerror(error);
}
}  // namespace

void comando(const char* cm, int argc, char** argv) {
  console_banner();
  std::string path;
  if (argc > 2) {
    path = argv[2];
    // No directory to write into: never the root's "/cmnd".
    if (path.empty()) fatal("Errore\nFile /cmnd non creato\n");
    if (path.back() != '/') path += '/';
    path += "cmnd";
  } else if (std::string(cm) == "aggiorna") {
    fatal("Errore\nSpecificare il nome del torneo\n");
  } else {
    path = "cmnd";
  }
  // Written aside and renamed into place, so that the tournament never
  // reads a command file that is still empty, nor two senders one file.
  platform::hold_signals();
  const bool sent = platform::put_file(path, std::string(cm) + "\n");
  const int error = errno;
  platform::release_signals();
  if (!sent)
    fatal("Errore\nFile " + path + " non creato\n", why_not_sent(argc > 2 ? argv[2] : "", path, error));
  std::printf("Inviato comando %s\n", cm);
  platform::quit_process(0);
}
