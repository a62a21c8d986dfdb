// The refreshes of the standings: the counting program, the results file,
// the results page and the screen, from the start directory; and the
// results at the end.
#include "results/refresh.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/fatal.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "platform/explain.h"
#include "results/held_outputs.h"
#include "results/pace.h"
#include "results/round_sums.h"
#include "results/page.h"
#include "results/standings.h"

namespace {
// Writes the results page of this refresh (ended: the end's).
void write_page(Count nr, bool ended) {
  HeldOutputs& held = held_outputs();
  const PageMoment moment{nr, ts.c, ts.data};
  if (const auto failed = held.page.refresh(ts, moment, ended, held.rounds, held.session.pace())) stop(*failed);
}

// Writes the results file; false when it cannot be written whole.
bool write_results(int maxrow, Count nr) {
  std::string text;
  for (const auto& line : standings_lines(standings_of(ts), maxrow, title_line(nr, entry_progress(ts.c, ts.bias, nr))))
    text += line;
  return write_output(ts.fileout, text);
}

std::string reason() { return std::strerror(errno); }

void run_counter() {
  if (!ts.extcount.empty()) platform::run_counter(platform::quiet_counter(ts.extcount));
}

// -b: for batch use, where nothing else shows how far the tournament is:
// the combinations played of all, the time and the pace, as one line; a
// screen has them on its time row.
void tell_progress(Count nr) {
  if (!ts.progress || console::drawing()) return;
  const EntryProgress entries = entry_progress(ts.c, ts.bias, nr);
  const SessionPace pace = held_outputs().session.pace();
  const std::string round = in_rounds() ? round_text(ts.round, most_rounds()) + "  -  " : "";
  platform::explain("%s%lld incontri su %lld (%d %%)  -  %s", round.c_str(), entries.played, entries.total,
                    entries.percent, pace_text(pace.seconds, pace.runs_done, pace.runs_total, ts.rep, in_rounds()).c_str());
}
}  // namespace

void check_results_file() {
  if (!platform::writable(ts.fileout)) fatal("Errore nella scrittura dei risultati\n", ts.fileout + ": " + reason());
}

void aggiorna(Count nr) {
  run_counter();
  if (ts.isfileout && !write_results(100, nr))
    fatal("Errore nella scrittura dei risultati\n", ts.fileout + ": " + reason());
  write_page(nr, false);
  tell_progress(nr);
  if (!ts.quiet) stampaw(standings_of(ts), title_line(nr, entry_progress(ts.c, ts.bias, nr)));
}

void finale(Count nr) {
  run_counter();
  console::clear();
  console::refresh();
  console::leave();
  if (!write_results(100, nr)) fatal("\nRisultati non salvati!\n", ts.fileout + ": " + reason());
  write_page(nr, true);
  if (!ts.quiet) {
    stampa(stdout, standings_of(ts), 24, title_line(nr, entry_progress(ts.c, ts.bias, nr)));
    std::printf("\n\n I risultati sono stati salvati nel file %s\n", ts.fileout.c_str());
  }
}
