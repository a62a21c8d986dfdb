// The Linux build's engine: crobots from the search path, started with its
// argument vector, its streams opened by the spawn.
#include <signal.h>

#include <cstdio>

#include "engine/engine.h"
#include "platform/robots.h"
#include "platform/screen.h"

namespace engine {
const char* const kProgram = "crobots";
// It keeps 14 bytes of a name, terminator included, and prints a longer
// one glued to its position.
const std::size_t kNameChars = 13;

// Nothing to prepare: the engine on the search path runs as it is.
Found<Prepared> prepare(const std::string&) { return Prepared{}; }
void discard() {}

namespace {
// A compile-only run's warnings (a robot it cannot read) are its words too.
platform::Redirect streams_of(bool compile_only) {
  platform::Redirect r;
  r.in = "/dev/null";
  r.out = kReportFile;
  r.err = compile_only ? nullptr : "/dev/null";
  r.err_to_out = compile_only;
  return r;
}
}  // namespace

// The streams as a shell line would open them.
std::string shown_streams(bool compile_only) {
  const platform::Redirect r = streams_of(compile_only);
  std::string text = std::string(" <") + r.in + " >" + r.out;
  if (r.err_to_out) return text + " 2>&1";
  return r.err ? text + " 2>" + r.err : text;
}

platform::Started start(const Command& cmd, const platform::At& dir, std::int64_t report_bytes) {
  platform::Redirect streams = streams_of(cmd.compile_only);
  streams.file_bytes = report_bytes;
  return platform::spawn_async(argv_of(cmd), streams, dir);
}

// A report past its bound ends the engine with SIGXFSZ.
platform::ProcStatus outcome(const platform::ProcStatus& reaped) {
  platform::ProcStatus status = reaped;
  status.over_size = reaped.started && !reaped.exited && reaped.signal == SIGXFSZ;
  return status;
}

// A launcher named by its path is not looked for on PATH.
std::string failure_cause(const platform::ProcStatus& status, const std::vector<std::string>& launcher) {
  if (launcher.empty()) return platform::program_failure(status, kProgram, true);
  const std::string& first = launcher.front();
  return platform::program_failure(status, "lanciatore " + first, first.find('/') == std::string::npos);
}

Failure run_failure(const std::string& text, const std::string& cause) {
  return {"\nCMDLINE=" + text + "\n\nProgramma interrotto\n", cause};
}
}  // namespace engine
