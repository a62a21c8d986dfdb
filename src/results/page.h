// The results page (-g, G=): one HTML file with no script and no outside
// resource, rewritten whole at the refreshes (at most once a second) and
// at the end, beside the results file. It shows the progress, the standings with each robot's
// 95 % interval, a bar chart of them and the head-to-head of every pair;
// the intervals and the head-to-head come from the results archive (-a).
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/failure.h"
#include "qzl/state.h"
#include "results/archive.h"
#include "results/pace.h"
#include "results/page_stats.h"
#include "results/round_sums.h"
#include "results/standings.h"

// What one page shows beside the score table.
struct PageView {
  Count nr = 0;        // as aggiorna and finale take it: 0 for a tournament played to its end
  bool ended = false;  // written by finale: no time left to show
  SessionPace pace;
  std::string updated;               // the time of this update, as shown
  std::string archive;               // the archive's name; empty: none
  const PageStats* stats = nullptr;  // what the archive gave; nullptr: it could not be read
};

// The page's text: settings gives the tournament's settings and progress,
// c (the entry being played) and data the standings the page shows.
std::string page_html(const PageView& view, const TournamentState& settings, std::int32_t c, const ScoreTable& data);
// Text for HTML: markup characters as references, bytes that are no
// UTF-8 text (and control characters) as U+FFFD.
std::string html_escape(const std::string& text);
// Why the page at path cannot be written, before any engine run; nothing
// without a page or when it can.
std::optional<Failure> check_page_file(const std::string& path);

// A refresh as the page shows it: its nr, the entry being played and the
// score table then.
struct PageMoment {
  Count nr = 0;
  std::int32_t c = 0;
  ScoreTable data{};
};

// The results page of one tournament: what the archive has given it so far
// and when it was last written. It is written from the start directory at
// the refreshes and at the end; at most one page a second at the
// refreshes (each is a new file, and a reader sees no more): a refresh
// that comes sooner leaves its page due, which the next refresh,
// write_due or the end writes.
class ResultsPage {
 public:
  using Clock = std::chrono::steady_clock;
  // The clock the page's interval is measured by (a test drives its own).
  void set_clock(std::function<Clock::time_point()> now) { now_ = std::move(now); }
  // The page at path (empty: none) of a tournament whose archive (empty:
  // none) start-up read gives read; every_set in rounds, limrob the
  // schedule's limit of robots.
  void start(std::string path, std::string archive, std::optional<ArchiveRead> read, bool every_set, Int limrob);
  // Rows this tournament appended to the archive.
  void archived(std::string_view rows);
  // A refresh (or with ended the end) of settings at moment; rounds are
  // the runs a tournament in rounds counted, pace the session's figures.
  std::optional<Failure> refresh(const TournamentState& settings, const PageMoment& moment, bool ended,
                                 const RoundSums& rounds, const SessionPace& pace);
  // Milliseconds until a page left due is to be written (0: now), or -1.
  int due_ms() const;
  // Writes the page left due once its time has come, while the engine
  // runs are waited for.
  std::optional<Failure> write_due(const TournamentState& settings, const SessionPace& pace);

 private:
  // A refresh whose page is left due: the standings and the archive's
  // figures as they were then, since the next entry may have counted some
  // already when it is written.
  struct Due {
    PageMoment moment;
    std::optional<PageStats> stats;
  };
  bool put(const TournamentState& settings, const PageMoment& moment, bool ended, const PageStats* stats,
           const SessionPace& pace);
  std::optional<PageStats> stats_now(const TournamentState& settings, const ScoreTable& data,
                                     const RoundSums& rounds) const;
  Failure failed() const;

  std::string path_, archive_;
  ArchiveTally tally_;
  bool written_ = false;  // the last page written, and when
  Clock::time_point at_;
  std::optional<Due> due_;
  std::function<Clock::time_point()> now_ = &Clock::now;
};
