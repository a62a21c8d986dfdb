/*
 * Turns the events of a running tournament into its outputs, one small sink class per output,
 * handed out as Sink pointers by the functions at the end. A committed run goes to the archive and
 * from there to the page's counts; a refresh goes to the counting program, the results file, the
 * page, the progress line and the screen, which tell a running snapshot from the final one by its
 * final flag. The log closes at ending and the archive at ended. The sinks hold references to the
 * tournament state and the outputs, so these must outlive them. Success is an empty optional, and
 * a Failure carries the message and its cause.
 */
#include "results/outputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/settings.h"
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
// The standings' title: final, or of how far the tournament t is.
std::string title_of(const TournamentState& t, const Snapshot& snapshot) {
  return title_line(snapshot.entries, entry_progress(t.c, t.bias, snapshot.entries));
}

class LogSink final : public Sink {
 public:
  explicit LogSink(MatchLog& log) : log_(log) {}
  std::optional<Failure> ending(const TournamentEnd&) override {
    log_.close();
    return std::nullopt;
  }

 private:
  MatchLog& log_;
};

class ArchiveSink final : public Sink {
 public:
  ArchiveSink(const TournamentState& t, Archive& archive, ResultsPage& page) : t_(t), archive_(archive), page_(page) {}
  std::optional<Failure> run_committed(const RunCommitted& run) override {
    std::string rows;
    // The entry's number counts from 1 over the whole tournament: with a bias of 100 and c at 4 it
    // is 105. The cast makes the sum a long long one.
    const CommittedRun row{run.order, run.read.results, run.width, run.read.place,
                           static_cast<long long>(t_.bias) + t_.c + 1, t_.numinc, t_.rep};
    // On a failure the page is not told of the row, so its counts do not run ahead of the archive.
    if (std::optional<Failure> failure = archive_.run(row, &rows)) return failure;
    // The page counts what the archive holds.
    page_.archived(rows);
    return std::nullopt;
  }
  std::optional<Failure> ended(const TournamentEnd&) override { return archive_.close(); }

 private:
  const TournamentState& t_;
  Archive& archive_;
  ResultsPage& page_;
};

class CounterSink final : public Sink {
 public:
  explicit CounterSink(const TournamentState& t) : t_(t) {}
  std::optional<Failure> refreshed(const Snapshot&) override {
    // How the command ends does not reach the tournament: the sink reports success either way.
    if (!t_.extcount.empty()) platform::run_counter(platform::quiet_counter(t_.extcount));
    return std::nullopt;
  }

 private:
  const TournamentState& t_;
};

class ResultsFileSink final : public Sink {
 public:
  explicit ResultsFileSink(const TournamentState& t) : t_(t) {}
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    if (!snapshot.final && !t_.isfileout) return std::nullopt;
    std::string text;
    for (const auto& line : standings_lines(standings_of(t_), 100, title_of(t_, snapshot))) text += line;
    if (write_output(t_.fileout, text)) return std::nullopt;
    // The cause is errno as write_output left it, so no call that may change it belongs between
    // the write and the strerror.
    const char* message = snapshot.final ? "\nRisultati non salvati!\n" : "Errore nella scrittura dei risultati\n";
    return Failure{message, t_.fileout + ": " + std::strerror(errno)};
  }

 private:
  const TournamentState& t_;
};

class PageSink final : public Sink {
 public:
  PageSink(const TournamentState& t, HeldOutputs& held) : t_(t), held_(held) {}
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    // The moment carries the snapshot's own counts, while the round sums and the pace are read
    // from held_ as they stand at this refresh.
    const PageMoment moment{snapshot.entries, t_.c, snapshot.counts};
    return held_.page.refresh(t_, moment, snapshot.final, held_.rounds, held_.session.pace());
  }

 private:
  const TournamentState& t_;
  HeldOutputs& held_;
};

// For batch use, where nothing else shows how far the tournament is: the
// combinations played of all, the time and the pace, as one line; a screen
// has them on its time row.
class ProgressLineSink final : public Sink {
 public:
  ProgressLineSink(const TournamentState& t, const SessionClock& session) : t_(t), session_(session) {}
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    if (snapshot.final || !t_.progress || console::drawing()) return std::nullopt;
    const EntryProgress entries = entry_progress(t_.c, t_.bias, snapshot.entries);
    const SessionPace pace = session_.pace();
    const std::string round = in_rounds(t_) ? round_text(t_.round, most_rounds(t_)) + "  -  " : "";
    // The string made by pace_text lives until the whole call ends, so its c_str() is still valid
    // while explain formats the line. The round's text stands in front only for a tournament in
    // rounds and is empty otherwise.
    platform::explain("%s%lld incontri su %lld (%d %%)  -  %s", round.c_str(), entries.played, entries.total,
                      entries.percent,
                      pace_text(pace.seconds, pace.runs_done, pace.runs_total, t_.rep, in_rounds(t_)).c_str());
    return std::nullopt;
  }

 private:
  const TournamentState& t_;
  const SessionClock& session_;
};

class ScreenSink final : public Sink {
 public:
  explicit ScreenSink(const TournamentState& t) : t_(t) {}
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    if (t_.quiet) return std::nullopt;
    if (!snapshot.final) {
      stampaw(standings_of(t_), title_of(t_, snapshot));
      return std::nullopt;
    }
    // The final standings go to plain stdout, so the sink that leaves the screen has to be
    // refreshed before this one. The results file's sink has to come before it too, as the line
    // printed next says that the file is saved.
    stampa(stdout, standings_of(t_), 24, title_of(t_, snapshot));
    std::printf("\n\n I risultati sono stati salvati nel file %s\n", t_.fileout.c_str());
    return std::nullopt;
  }

 private:
  const TournamentState& t_;
};

class ScreenLeavingSink final : public Sink {
 public:
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    // A running snapshot leaves the screen alone. At the final one the cleared screen is refreshed
    // before leave gives the terminal back.
    if (!snapshot.final) return std::nullopt;
    console::clear();
    console::refresh();
    console::leave();
    return std::nullopt;
  }
};
}  // namespace

std::unique_ptr<Sink> log_sink(MatchLog& log) { return std::make_unique<LogSink>(log); }
std::unique_ptr<Sink> archive_sink(const TournamentState& t, Archive& archive, ResultsPage& page) {
  return std::make_unique<ArchiveSink>(t, archive, page);
}
std::unique_ptr<Sink> counter_sink(const TournamentState& t) { return std::make_unique<CounterSink>(t); }
std::unique_ptr<Sink> results_file_sink(const TournamentState& t) { return std::make_unique<ResultsFileSink>(t); }
std::unique_ptr<Sink> page_sink(const TournamentState& t, HeldOutputs& held) { return std::make_unique<PageSink>(t, held); }
std::unique_ptr<Sink> progress_line_sink(const TournamentState& t, const SessionClock& session) {
  return std::make_unique<ProgressLineSink>(t, session);
}
std::unique_ptr<Sink> screen_sink(const TournamentState& t) { return std::make_unique<ScreenSink>(t); }
std::unique_ptr<Sink> screen_leaving_sink() { return std::make_unique<ScreenLeavingSink>(); }
