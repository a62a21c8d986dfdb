// Linux: robots are symbolic links, outside programs are started directly.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/robots.h"
#include "platform/screen.h"

namespace platform {
std::string robot_file(const std::string& name) {
  std::string file = name.substr(0, name.find(' '));
  if (auto bs = file.find('\\'); bs != std::string::npos) file.erase(bs, 1);
  return file;
}

std::string engine_base(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool place_robot(const std::string& path, const std::string& dir) {
  std::string file = robot_file(path);
  std::string target = file.starts_with('/') ? file : "../" + file;
  std::string link = dir + "/" + engine_base(file);
  return ::symlink(target.c_str(), link.c_str()) == 0;
}

bool make_work_dir(const At& dir, const std::vector<std::string>& names) {
  if (!make_dir(dir)) return false;
  for (const auto& name : names) {
    const std::string file = robot_file(name);
    if (::symlinkat(("../" + file).c_str(), dir.dir, (dir.name + "/" + file).c_str()) != 0) return false;
  }
  return true;
}

namespace {
// Why the program who did not end well; on_path: it was looked for on PATH.
std::string program_failure(const ProcStatus& status, const std::string& who, bool on_path) {
  if (!status.started) {
    if (status.error == ENOENT) return who + (on_path ? " non trovato nel PATH" : " non trovato");
    return who + " non avviato: " + std::strerror(status.error);
  }
  if (!status.exited)
    return who + " terminato dal segnale " + std::to_string(status.signal) + " (" + strsignal(status.signal) + ")";
  return who + " uscito con stato " + std::to_string(status.code);
}
}  // namespace

std::string run_preprocessor(const std::string& dir, const std::string& name) {
  Redirect r;
  r.in = "/dev/null";
  r.out = "/dev/null";
  const ProcStatus status = spawn_wait({"ppc", dir + "/" + robot_file(name)}, r);
  return status.ok() ? std::string() : program_failure(status, "ppc", true);
}

void remove_robot_entry(const At& dir, const std::string& name) {
  std::string file = robot_file(name);
  remove_file(At{dir.dir, dir.name.empty() ? file : dir.name + "/" + file});
}

namespace {
std::vector<std::string> engine_argv(const EngineCommand& cmd) {
  std::vector<std::string> argv = cmd.launcher;
  argv.push_back("crobots");
  if (cmd.compile_only) {
    argv.push_back("-c");
    for (const auto& name : cmd.names) argv.push_back(robot_file(name));
    return argv;
  }
  argv.push_back(kCycleLimit);
  argv.push_back(cmd.count);
  std::istringstream extra(cmd.fk);
  for (std::string word; extra >> word;) argv.push_back(word);
  for (const auto& name : cmd.names) argv.push_back(robot_file(name));
  return argv;
}

// A compile-only run's warnings (a robot it cannot read) are its words too.
Redirect engine_streams(bool compile_only) {
  Redirect r;
  r.in = "/dev/null";
  r.out = kReportFile;
  r.err = compile_only ? nullptr : "/dev/null";
  r.err_to_out = compile_only;
  return r;
}
}  // namespace

std::string engine_prefix(const std::string& count, const std::string& fk) {
  return std::string("crobots </dev/null >") + kReportFile + " 2>/dev/null " + kCycleLimit + " " + count + " " + fk;
}

std::string compile_prefix() { return std::string("crobots </dev/null >") + kReportFile + " 2>&1 -c "; }

void show_run_failure(const std::string& text) {
  console::leave();
  std::printf("\nCMDLINE=%s\n", text.c_str());
  std::printf("\nProgramma interrotto\n");
}

Started start_engine(const EngineCommand& cmd, const At& dir, std::int64_t report_bytes) {
  Redirect streams = engine_streams(cmd.compile_only);
  streams.file_bytes = report_bytes;
  return spawn_async(engine_argv(cmd), streams, dir);
}

ProcStatus engine_outcome(const ProcStatus& reaped) {
  ProcStatus status = reaped;
  status.over_size = reaped.started && !reaped.exited && reaped.signal == SIGXFSZ;
  return status;
}

std::string engine_failure(const ProcStatus& status, const std::string& launcher) {
  // A launcher named by its path is not looked for on PATH.
  if (launcher.empty()) return program_failure(status, "crobots", true);
  return program_failure(status, "lanciatore " + launcher, launcher.find('/') == std::string::npos);
}

std::string file_name_key(const std::string& name) { return name; }

std::string quiet_counter(const std::string& line) {
  return line.ends_with(">/dev/null") ? line : line + " >/dev/null";
}

void run_counter(const std::string& line) { run_shell(line); }
}  // namespace platform
