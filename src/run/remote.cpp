// A second instance of the program meets the running tournament only
// through the file "cmnd".
#include "run/remote.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/explain.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "setup/startup.h"
#include "text/texts.h"

namespace {
// What a named tournament's command file is put after: '/' in both builds,
// as DOS takes it between directories too.
constexpr char kNameSeparator = '/';

// The tournament's directory in the path of its command file.
std::string dir_of(const std::string& path) { return path.substr(0, path.size() - std::string("/cmnd").size()); }

// A tournament is known by its directory: a name with none is no
// tournament of the sender's directory.
std::string why_not_sent(const std::string& name, const std::string& path, int error) {
  if (!name.empty() && (error == ENOENT || error == ENOTDIR)) {
    const std::string dir = dir_of(path);
    return "nessun torneo di nome " + dir + " qui (" + dir +
           (error == ENOENT ? " non esiste)" : " non e' una directory)");
  }
  return path + ": " + std::strerror(error);
}

// Says on standard error when no tournament is being played where the
// command goes (no lock held beside the named directory, none in the
// current one): the file stays for a later start, which never acts on it.
void tell_if_idle(bool named, const std::string& path) {
  if (!named) {
    if (!tournament_playing_in(".")) platform::explain("nessun torneo in corso in questa directory");
    return;
  }
  std::string dir = dir_of(path);
  while (dir.size() > 1 && dir.back() == kNameSeparator) dir.pop_back();
  if (platform::lock_holder(dir + ".lck") == 0) platform::explain("nessun torneo in corso in %s", dir.c_str());
}
}  // namespace

std::optional<Failure> comando(const std::string& version, const char* cm, int argc, char** argv) {
  console_banner(version);
  std::string path;
  if (argc > 2) {
    path = argv[2];
    // No directory to write into: never the root's "/cmnd".
    if (path.empty()) return Failure{"Errore\nFile /cmnd non creato\n", ""};
    if (path.back() != kNameSeparator) path += kNameSeparator;
    path += "cmnd";
  } else if (std::string(cm) == "aggiorna") {
    return Failure{"Errore\nSpecificare il nome del torneo\n", ""};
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
    return Failure{"Errore\nFile " + path + " non creato\n", why_not_sent(argc > 2 ? argv[2] : "", path, error)};
  std::printf("Inviato comando %s\n", cm);
  tell_if_idle(argc > 2, path);
  return std::nullopt;
}
