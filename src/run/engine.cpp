// The engine commands of the tournament and how its runs fail.
#include "run/engine.h"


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

