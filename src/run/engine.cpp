// The engine command line and the run.
#include "run/engine.h"

#include <cstdio>

#include "core/fatal.h"
#include "platform/seconds.h"
#include "platform/explain.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "run/schedule.h"
#include "text/words.h"
#include "run/time_row.h"

namespace {
// The command line's fixed part, built once per tournament.
struct EngineLine {
  // Ends in a blank, as robot names carry their own: engine_command appends them with no
  // separator.
  std::string prefix;
  std::string count;  // "-m" and the count field, without its blank
};
// Filled by build_prefix and read by engine_command, so build_prefix has to come first.
EngineLine line;
}  // namespace

void reset_engine_line() { line = EngineLine{}; }

// A rep of 0 asks for the conversion: numinc 3 becomes rep 3 and numinc 1. It must precede
// build_prefix, which freezes numinc into the command line. Once rep is nonzero a second call
// changes nothing.
void convert_x_mode() {
  if (ts.rep == 0) {
    ts.rep = ts.numinc;
    ts.numinc = 1;
  }
}

std::string count_field(Int numinc, bool f2f) {
  // Room for the longest 32-bit int, sign and final null included.
  char field[16];
  std::snprintf(field, sizeof field, f2f ? "%04d" : "%02d", static_cast<int>(numinc));
  return field;
}

namespace {
// The launcher's words come first, as they are started.
std::string launched(const std::string& engine) {
  const std::string launcher = join_words(ts.launcher);
  return (launcher.empty() ? "" : launcher + " ") + engine;
}
}  // namespace

// Later changes to numinc, f2f, fk or launcher don't reach this text, while engine_command copies
// fk and launcher afresh: all four must be settled before the call.
void build_prefix() {
  line.count = "-m" + count_field(ts.numinc, ts.f2f);
  line.prefix = launched(platform::engine_prefix(line.count, ts.fk));
}

// Uses nothing of the stored line, so it works before build_prefix too.
platform::EngineCommand compile_command(const std::string& name) {
  platform::EngineCommand cmd;
  cmd.text = launched(platform::compile_prefix()) + name;
  cmd.launcher = ts.launcher;
  cmd.names = {name};
  cmd.compile_only = true;
  return cmd;
}

const std::string& prefix() { return line.prefix; }

void run_failed(const std::string& parameter, const platform::ProcStatus& status) {
  platform::show_run_failure(parameter);
  const std::string launcher = ts.launcher.empty() ? "" : ts.launcher.front();
  if (status.over_time)
    platform::explain("esecuzione fermata dopo %d s, il limite di un'esecuzione (-u o U=): %s",
                      static_cast<int>(run_limit()), parameter.c_str());
  else if (status.over_size)
    platform::explain("esecuzione fermata: il resoconto ha superato %lld byte: %s",
                      static_cast<long long>(kReportBytes), parameter.c_str());
  else
    platform::explain("%s", platform::engine_failure(status, launcher).c_str());
  esci();
}

void interrupted(const std::string& parameter) {
  fatal("\nCMDLINE=" + parameter + "\n\nInterruzione richiesta durante il salvataggio: torneo non salvato\n"
        "\nProgramma interrotto\n");
}

platform::EngineCommand engine_command(const signed char* order) {
  platform::EngineCommand cmd;
  cmd.text = line.prefix;
  cmd.count = line.count;
  cmd.fk = ts.fk;
  cmd.launcher = ts.launcher;
  for (int p = 0; p < entry_width(); ++p) {
    const std::string& name = ts.srob[order[p]];
    cmd.names.push_back(name);
    cmd.text += name;
  }
  return cmd;
}

namespace {
// Sleeps, the time row going on, until the run may start in this second.
void await_fresh_second(Runner& runner, const EntryPace& pace, std::int32_t c, const RunOrder& order) {
  // The pace is asked again after every wait, since a wait may end within the same second. An
  // abort also ends the loop, with the run still not allowed to start, so the caller has to test
  // for it before starting.
  while (!pace.may_start(c, order, platform::clock_seconds()) && !platform::abort_requested())
    (void)await_run_end(runner, platform::ms_to_next_second());
}
}  // namespace

void engine_run(Runner& runner, EntryPace& pace, std::int32_t c, Count k) {
  // Shuffles the table itself: the caller's pointer into ts.in then shows the order the engine was
  // given, which is the one analisi needs to read the report.
  shuffle_entry(c, ts.in.data(), entry_width());
  const signed char* entry = &ts.in[static_cast<std::size_t>(c) * entry_width()];
  const platform::EngineCommand cmd = engine_command(entry);
  // Zeroed because the pace's key takes in all four places: in a narrower entry the unused ones
  // must be equal from run to run.
  RunOrder order{};
  for (int p = 0; p < entry_width(); ++p) order[p] = entry[p];
  console::before_run(ts.bias + c + 1, ts.bias + static_cast<long>(k), !ts.fake, ts.f2f);
  if (platform::abort_requested()) interrupted(cmd.text);
  if (pace.needed()) await_fresh_second(runner, pace, c, order);
  if (platform::abort_requested()) interrupted(cmd.text);
  pace.started(c, order);
  const platform::ProcStatus status = watched_run(runner, cmd);
  // The clock is read after the run is over, so the second noted is no earlier than the one its
  // seed came from.
  pace.ended(c, order, platform::clock_seconds());
  // Tested before the status, or a run cut short by the abort would be reported as an engine
  // failure.
  if (platform::abort_requested()) interrupted(cmd.text);
  if (!status.ok()) run_failed(cmd.text, status);
}
