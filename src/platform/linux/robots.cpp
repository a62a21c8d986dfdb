// Linux: robots are symbolic links, outside programs are started directly.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/robots.h"

namespace platform {
std::string robot_file(const std::string& name) {
  std::string file = name.substr(0, name.find(' '));
  // Only the first backslash goes: "a\b\c.r" becomes "ab\c.r".
  if (auto bs = file.find('\\'); bs != std::string::npos) file.erase(bs, 1);
  return file;
}

std::string engine_base(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool place_robot(const std::string& path, const At& dir, const std::string&) {
  const std::string file = robot_file(path);
  // A relative link target is resolved from the directory that holds the link, hence the step up:
  // "bots/a.r" gives a link "a.r" to "../bots/a.r". An absolute path is kept as it is.
  const std::string target = file.starts_with('/') ? file : "../" + file;
  const std::string base = engine_base(file);
  const std::string link = dir.name.empty() ? base : dir.name + "/" + base;
  return ::symlinkat(target.c_str(), dir.dir, link.c_str()) == 0;
}

bool make_work_dir(const At& dir, const std::vector<std::string>& names) {
  if (!make_dir(dir)) return false;
  for (const auto& name : names) {
    const std::string file = robot_file(name);
    // The first failure returns at once and leaves the directory and the links already made; a
    // name listed twice ends here too, with EEXIST.
    if (::symlinkat(("../" + file).c_str(), dir.dir, (dir.name + "/" + file).c_str()) != 0) return false;
  }
  return true;
}

std::string program_failure(const ProcStatus& status, const std::string& who, bool on_path) {
  if (!status.started) {
    // on_path changes only the wording for ENOENT; other start errors give the system's text.
    if (status.error == ENOENT) return who + (on_path ? " non trovato nel PATH" : " non trovato");
    return who + " non avviato: " + std::strerror(status.error);
  }
  if (!status.exited)
    return who + " terminato dal segnale " + std::to_string(status.signal) + " (" + strsignal(status.signal) + ")";
  return who + " uscito con stato " + std::to_string(status.code);
}

std::string run_preprocessor(const std::string& dir, const std::string& name) {
  Redirect r;
  r.in = "/dev/null";
  r.out = "/dev/null";
  // dir and name travel as one argument of a vector, not as part of a command line.
  const ProcStatus status = spawn_wait({"ppc", dir + "/" + robot_file(name)}, r);
  return status.ok() ? std::string() : program_failure(status, "ppc", true);
}

void remove_robot_entry(const At& dir, const std::string& name) {
  std::string file = robot_file(name);
  // With dir.name empty, a slash before file would make the path absolute, and dir.dir would no
  // longer count.
  remove_file(At{dir.dir, dir.name.empty() ? file : dir.name + "/" + file});
}

std::string file_name_key(const std::string& name) { return name; }

std::string quiet_counter(const std::string& line) {
  // A line that already ends this way comes back unchanged, so a second call adds nothing.
  return line.ends_with(">/dev/null") ? line : line + " >/dev/null";
}

void run_counter(const std::string& line) { run_shell(line); }
}  // namespace platform
