// DOS: robots are copied into the tournament directory and every outside
// program is a command line for the interpreter.
#include "platform/robots.h"

#include "platform/dos/run_command.h"
#include "platform/files.h"

namespace platform {
std::string robot_file(const std::string& name) { return name.substr(0, name.find(' ')); }

std::string engine_base(const std::string& path) {
  std::string base = path;
  if (auto colon = base.rfind(':'); colon != std::string::npos) base.erase(0, colon + 1);
  if (auto bs = base.rfind('\\'); bs != std::string::npos) base.erase(0, bs + 1);
  return base;
}

bool place_robot(const std::string& path, const std::string& dir) {
  return run_command("copy >nul " + path + " " + dir) == 0;
}

bool run_preprocessor(const std::string& dir, const std::string& name) {
  return run_command("ppc <nul >nul " + dir + "\\" + name) == 0;
}

void remove_robot_entry(const std::string& dir, const std::string& name) {
  const std::string file = robot_file(name);
  remove_file(dir.empty() ? file : dir + "\\" + file);
}

// The interpreter does not hand back the engine's own status.
ProcStatus run_engine(const EngineCommand& cmd) {
  ProcStatus status;
  status.started = status.exited = run_command(cmd.text) == 0;
  return status;
}

std::string engine_failure(const ProcStatus&) {
  return "l'interprete dei comandi (COMSPEC) non ha avviato crobots.exe";
}

void run_counter(const std::string& line) { run_command(line); }
}  // namespace platform
