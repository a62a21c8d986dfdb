// DOS: robots are copied into the tournament directory and every outside
// program is a command line for the interpreter.
#include "platform/robots.h"

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "platform/dos/run_command.h"
#include "platform/files.h"
#include "platform/screen.h"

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

bool make_work_dir(const At&, const std::vector<std::string>&) {
  errno = ENOSYS;
  return false;
}

std::string run_preprocessor(const std::string& dir, const std::string& name) {
  const int result = run_command("ppc <nul >nul " + dir + "\\" + name);
  return result == 0 ? std::string() : "ppc (per COMSPEC) uscito con " + std::to_string(result);
}

void remove_robot_entry(const At& dir, const std::string& name) {
  const std::string file = robot_file(name);
  remove_file(At{dir.dir, dir.name.empty() ? file : dir.name + "\\" + file});
}

std::string engine_prefix(const std::string& count, const std::string& fk) {
  return std::string("c<nul>") + kReportFile + " " + kCycleLimit + " " + count + " " + fk;
}

// The engine copy's listing; its error output stays on the console, as a
// match run's does.
std::string compile_prefix() { return std::string("c<nul>") + kReportFile + " -c "; }

void show_run_failure(const std::string& text) {
  console::clear();
  if (text.size() > kMaxCommandLine)
    std::printf("\nErrore DOS: riga di comando troppo lunga: %d caratteri\n"
                "Ridurre la lunghezza dei path dei robot (max CMDLINE = %d caratteri)\n",
                static_cast<int>(text.size()), static_cast<int>(kMaxCommandLine));
  else
    std::printf("\nErrore DOS nell'esecuzione di crobots.exe\nProgramma interrotto\n");
}

// One run at a time: the DOS build has no engine runs in parallel, and
// its command line goes through the interpreter as it was built.
Started start_engine(const EngineCommand& cmd, const At& dir, std::int64_t report_bytes) {
  return start_command(cmd.text, dir, report_bytes);
}

// The interpreter does not hand back the engine's own status.
ProcStatus engine_outcome(const ProcStatus& reaped) {
  ProcStatus status;
  status.started = status.exited = reaped.started;
  return status;
}

std::string engine_failure(const ProcStatus&, const std::string&) {
  return "l'interprete dei comandi (COMSPEC) non ha avviato crobots.exe";
}

std::string file_name_key(const std::string& name) {
  std::string key = name;
  for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return key;
}

// The interpreter runs the command as it was set.
std::string quiet_counter(const std::string& line) { return line; }

void run_counter(const std::string& line) { run_command(line); }
}  // namespace platform
