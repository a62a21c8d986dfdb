// The start-up sequence before any robot is read.
#include "setup/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/explain.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "qzl/state.h"
#include "setup/init.h"
#include "text/texts.h"

namespace {
bool is_lock_name(const std::string& name) {
  const std::string key = platform::file_name_key(name);
  return key.size() > 4 && key.ends_with(".lck");
}
}  // namespace

bool tournament_playing_in(const std::string& dir) {
  std::vector<std::string> names;
  // What cannot be looked at might be playing.
  if (!platform::list_dir(dir, names)) return true;
  const std::string prefix = dir == "." ? "" : dir + build::separator;
  for (const auto& name : names)
    if (is_lock_name(name) && platform::lock_holder(prefix + name) != 0) return true;
  return false;
}

std::string remove_stale_command() {
  std::string refusal, stamp;
  platform::FilePtr fp(platform::open_command_file(kStartCommandFile, &refusal, &stamp));
  if (!refusal.empty()) {
    platform::explain("%s: %s: lasciato com'e'", kStartCommandFile, refusal.c_str());
    return stamp;
  }
  if (!fp) return stamp;
  fp.reset();
  // Sent to the tournaments playing here, which have yet to read it.
  if (tournament_playing_in(".")) return stamp;
  platform::remove_file(kStartCommandFile);
  return {};
}

std::optional<Failure> allocate_table(std::vector<signed char>& table) {
  try {
    table.assign(build::table_bytes, 0);
  } catch (const std::bad_alloc&) {
    return Failure{"Memoria non allocata\n", {}};
  }
  return std::nullopt;
}

namespace {
// Removes everything up to and including each separator, first backslashes
// and then slashes, leaving the text after the last one.
void strip_directories(std::string& name) {
  for (char sep : {'\\', '/'}) {
    for (auto pos = name.find(sep); pos != std::string::npos; pos = name.find(sep))
      name.erase(0, pos + 1);
  }
}

void cut_at(std::string& text, char ch) {
  if (auto pos = text.find(ch); pos != std::string::npos) text.erase(pos);
}
}  // namespace

TournamentNames derive_names(const std::string& command_file, const std::string& output) {
  TournamentNames names{command_file, output, {}};
  if (names.command_file.find('.') == std::string::npos) names.command_file += ".rob";
  if (names.results.empty()) {
    names.results = names.command_file;
    strip_directories(names.results);
    cut_at(names.results, '.');
    names.directory = names.results;
    names.results += ".sco";
  } else {
    names.directory = names.results;
    cut_at(names.directory, '.');
    strip_directories(names.directory);
    if (names.results.find('.') == std::string::npos) names.results += ".sco";
  }
  return names;
}

void banner_screen(const std::string& version, bool f2f) {
  console::start();
  // Plain output has had the console banner already, and nothing to clear.
  if (!console::drawing()) return;
  console::print("CROBOTS %s\n", version.c_str());
  for (const char* line : credit_lines()) console::print("%s", line);
  console::print("\n\n\n");
  for (const char* line : engine_credit_lines()) console::print("%s", line);
  console::print("\n\n");
  console::print("\n\nDedicato a tutti gli amanti di Crobots\n\n");
  console::print(f2f ? "\n\nModalita' Face2Face" : "\n\n");
  console::print("%s", kKeyPrompt);
  console::refresh();
  console::wait_key();
  console::clear();
}

std::string save_file_name(const std::string& dir) { return dir + ".dat"; }

namespace {
// The save file, when there is one: a resume runs what its lines name (the
// launcher, the counting command) and writes where they point, so only the
// user's own file that nobody else may write is taken, never through
// another user's link, and never waited on.
Found<platform::FilePtr> open_save_file(const std::string& name) {
  platform::FilePtr fp(platform::open_file(name, "rto"));
  // ENXIO: no regular file (a pipe, a socket), which open_file never waits on.
  if (!fp && errno != ENOENT)
    return list_fault(1, name + ": " + (errno == ENXIO ? std::string("non e' un file regolare") : std::strerror(errno)) +
                             ": non lo riprendo");
  if (!fp) return fp;
  if (const std::string why = platform::distrust(fp.get()); !why.empty())
    return list_fault(1, name + ": " + why + ": non lo riprendo");
  return fp;
}
}  // namespace

Found<bool> choose_new_tournament(const TournamentState& s, platform::FilePtr& savefile) {
  const std::string name = save_file_name(s.dirstring);
  Found<platform::FilePtr> found = open_save_file(name);
  if (!found) return found.failure();
  savefile = std::move(*found);
  if (!savefile) return true;
  if (s.quiet) return false;
  console::print("\nHo trovato un salvataggio precedente !\n");
  console::print("Digitare N se si vuole iniziare un nuovo torneo (i vecchi dati saranno persi)\n");
  console::refresh();
  int answer = console::read_char();
  if (answer == 'N' || answer == 'n') {
    savefile.reset();
    platform::remove_file(name);
    return true;
  }
  return false;
}

void show_start_messages(bool nuovo) {
  console::print(nuovo ? "\nInizio un nuovo torneo\n\n" : "\nContinuo il torneo salvato in precedenza\n\n");
  console::print("\n\n\nDurante il torneo:\nS: salva la situazione\nQ: abbandona il torneo");
  console::print("\nAltro tasto: aggiorna la classifica\n\n");
  console::refresh();
}
