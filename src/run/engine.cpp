// The engine commands of the tournament and its sequential runs.
#include "run/engine.h"

#include "platform/screen.h"
#include "platform/seconds.h"
#include "platform/signals.h"
#include "run/schedule.h"
#include "run/time_row.h"

void convert_x_mode(Int& rep, Int& numinc) {
  if (rep == 0) {
    rep = numinc;
    numinc = 1;
  }
}

engine::MatchLine match_line(const TournamentState& t) { return {t.numinc, t.f2f != 0, t.fk, t.launcher}; }

engine::Command engine_command(const engine::MatchLine& line, const std::array<std::string, kMaxRobots>& srob,
                               const signed char* order, int width) {
  return engine::match_command(line, engine::in_order(srob, order, width));
}

// The limits a run went past are the program's words; anything else, the
// engine's or its launcher's.
Failure run_failure(const std::string& text, const platform::ProcStatus& status,
                    const std::vector<std::string>& launcher, Int limit_seconds) {
  if (status.over_time)
    return engine::run_failure(text, "esecuzione fermata dopo " + std::to_string(limit_seconds) +
                                         " s, il limite di un'esecuzione (-u o U=): " + text);
  if (status.over_size)
    return engine::run_failure(text, "esecuzione fermata: il resoconto ha superato " +
                                         std::to_string(static_cast<long long>(kReportBytes)) + " byte: " + text);
  return engine::run_failure(text, engine::failure_cause(status, launcher));
}

Failure interrupted(const std::string& text) {
  return {"\nCMDLINE=" + text + "\n\nInterruzione richiesta durante il salvataggio: torneo non salvato\n"
          "\nProgramma interrotto\n",
          {}};
}

namespace {
// Sleeps, the time row going on, until the run may start in this second.
void await_fresh_second(Runner& runner, const EntryPace& pace, std::int32_t c, const RunOrder& order) {
  while (!pace.may_start(c, order, platform::clock_seconds()) && !platform::abort_requested())
    (void)await_run_end(runner, platform::ms_to_next_second());
}
}  // namespace

std::optional<Failure> engine_run(Runner& runner, EntryPace& pace, std::int32_t c, Count k) {
  shuffle_entry(c, ts.in.data(), entry_width());
  const signed char* entry = &ts.in[static_cast<std::size_t>(c) * entry_width()];
  const engine::Command cmd = engine_command(match_line(ts), ts.srob, entry, entry_width());
  RunOrder order{};
  for (int p = 0; p < entry_width(); ++p) order[p] = entry[p];
  console::before_run(ts.bias + c + 1, ts.bias + static_cast<long>(k), !ts.fake, ts.f2f);
  if (platform::abort_requested()) return interrupted(cmd.text);
  if (pace.needed()) await_fresh_second(runner, pace, c, order);
  if (platform::abort_requested()) return interrupted(cmd.text);
  pace.started(c, order);
  const platform::ProcStatus status = watched_run(runner, cmd);
  pace.ended(c, order, platform::clock_seconds());
  if (platform::abort_requested()) return interrupted(cmd.text);
  if (!status.ok()) return run_failure(cmd.text, status, ts.launcher, run_limit());
  return std::nullopt;
}
