// The DOS build's engine: the engine copy c.exe made in the tournament
// directory (engine/dos_patch.h), its command line handed to the
// command interpreter as it is shown.
#include <cstdio>

#include "engine/dos_patch.h"
#include "engine/engine.h"
#include "platform/dos/run_command.h"
#include "platform/screen.h"

namespace engine {
const char* const kProgram = "c";
// No bound of its own: DOS names are 8.3, which the engine holds, and the
// interpreter's line limit bounds the rest.
const std::size_t kNameChars = SIZE_MAX;

Found<Prepared> prepare(const std::string& dir) { return dos::copiaexe(dir); }
void discard() { dos::cancellaexe(); }

// The engine copy's error output stays on the console, in a compile-only
// run as in a match.
std::string shown_streams(bool) { return std::string("<nul>") + kReportFile; }

// One run at a time: the DOS build has no engine runs in parallel.
platform::Started start(const Command& cmd, const platform::At& dir, std::int64_t report_bytes) {
  return platform::start_command(cmd.text, dir, report_bytes);
}

// The interpreter does not hand back the engine's own status.
platform::ProcStatus outcome(const platform::ProcStatus& reaped) {
  platform::ProcStatus status;
  status.started = status.exited = reaped.started;
  return status;
}

std::string failure_cause(const platform::ProcStatus&, const std::vector<std::string>&) {
  return "l'interprete dei comandi (COMSPEC) non ha avviato crobots.exe";
}

Failure run_failure(const std::string& text, const std::string& cause) {
  console::clear();
  if (text.size() <= platform::kMaxCommandLine)
    return {"\nErrore DOS nell'esecuzione di crobots.exe\nProgramma interrotto\n", cause};
  char message[200];
  std::snprintf(message, sizeof message,
                "\nErrore DOS: riga di comando troppo lunga: %d caratteri\n"
                "Ridurre la lunghezza dei path dei robot (max CMDLINE = %d caratteri)\n",
                static_cast<int>(text.size()), static_cast<int>(platform::kMaxCommandLine));
  return {message, cause};
}
}  // namespace engine
