#include "results/outputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/explain.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "results/archive.h"
#include "results/held_outputs.h"
#include "results/match_log.h"
#include "results/pace.h"
#include "results/page.h"
#include "results/round_sums.h"
#include "results/standings.h"

namespace {
// The standings' title: final, or of how far the tournament is.
std::string title_of(const Snapshot& snapshot) {
  return title_line(snapshot.entries, entry_progress(ts.c, ts.bias, snapshot.entries));
}

class LogSink final : public Sink {
 public:
  std::optional<Failure> ending(const TournamentEnd&) override {
    held_outputs().log.close();
    return std::nullopt;
  }
};

class ArchiveSink final : public Sink {
 public:
  std::optional<Failure> run_committed(const RunCommitted& run) override {
    HeldOutputs& held = held_outputs();
    std::string rows;
    const CommittedRun row{run.order, run.read.results, run.width, run.read.place,
                           static_cast<long long>(ts.bias) + ts.c + 1, ts.numinc, ts.rep};
    if (std::optional<Failure> failure = held.archive.run(row, &rows)) return failure;
    // The page counts what the archive holds.
    held.page.archived(rows);
    return std::nullopt;
  }
  std::optional<Failure> ended(const TournamentEnd&) override { return held_outputs().archive.close(); }
};

class CounterSink final : public Sink {
 public:
  std::optional<Failure> refreshed(const Snapshot&) override {
    if (!ts.extcount.empty()) platform::run_counter(platform::quiet_counter(ts.extcount));
    return std::nullopt;
  }
};

class ResultsFileSink final : public Sink {
 public:
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    if (!snapshot.final && !ts.isfileout) return std::nullopt;
    std::string text;
    for (const auto& line : standings_lines(standings_of(ts), 100, title_of(snapshot))) text += line;
    if (write_output(ts.fileout, text)) return std::nullopt;
    const char* message = snapshot.final ? "\nRisultati non salvati!\n" : "Errore nella scrittura dei risultati\n";
    return Failure{message, ts.fileout + ": " + std::strerror(errno)};
  }
};

class PageSink final : public Sink {
 public:
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    HeldOutputs& held = held_outputs();
    const PageMoment moment{snapshot.entries, ts.c, snapshot.counts};
    return held.page.refresh(ts, moment, snapshot.final, held.rounds, held.session.pace());
  }
};

// For batch use, where nothing else shows how far the tournament is: the
// combinations played of all, the time and the pace, as one line; a screen
// has them on its time row.
class ProgressLineSink final : public Sink {
 public:
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    if (snapshot.final || !ts.progress || console::drawing()) return std::nullopt;
    const EntryProgress entries = entry_progress(ts.c, ts.bias, snapshot.entries);
    const SessionPace pace = held_outputs().session.pace();
    const std::string round = in_rounds() ? round_text(ts.round, most_rounds()) + "  -  " : "";
    platform::explain("%s%lld incontri su %lld (%d %%)  -  %s", round.c_str(), entries.played, entries.total,
                      entries.percent,
                      pace_text(pace.seconds, pace.runs_done, pace.runs_total, ts.rep, in_rounds()).c_str());
    return std::nullopt;
  }
};

class ScreenSink final : public Sink {
 public:
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    if (ts.quiet) return std::nullopt;
    if (!snapshot.final) {
      stampaw(standings_of(ts), title_of(snapshot));
      return std::nullopt;
    }
    stampa(stdout, standings_of(ts), 24, title_of(snapshot));
    std::printf("\n\n I risultati sono stati salvati nel file %s\n", ts.fileout.c_str());
    return std::nullopt;
  }
};

class ScreenLeavingSink final : public Sink {
 public:
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    if (!snapshot.final) return std::nullopt;
    console::clear();
    console::refresh();
    console::leave();
    return std::nullopt;
  }
};
}  // namespace

std::unique_ptr<Sink> log_sink() { return std::make_unique<LogSink>(); }
std::unique_ptr<Sink> archive_sink() { return std::make_unique<ArchiveSink>(); }
std::unique_ptr<Sink> counter_sink() { return std::make_unique<CounterSink>(); }
std::unique_ptr<Sink> results_file_sink() { return std::make_unique<ResultsFileSink>(); }
std::unique_ptr<Sink> page_sink() { return std::make_unique<PageSink>(); }
std::unique_ptr<Sink> progress_line_sink() { return std::make_unique<ProgressLineSink>(); }
std::unique_ptr<Sink> screen_sink() { return std::make_unique<ScreenSink>(); }
std::unique_ptr<Sink> screen_leaving_sink() { return std::make_unique<ScreenLeavingSink>(); }
