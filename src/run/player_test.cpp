// The player with a fake runner and a sink that records what the outputs
// are told: runs end when the test says, and the player must commit them in
// table order at any number of runs at once, stop at a request or a failure
// with nothing more told, play rounds and hand main how it all ended.
#include "run/player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/places.h"
#include "results/page.h"
#include "results/report.h"
#include "run/controls.h"
#include "run/engine.h"
#include "unit_support.h"

namespace {

// Starts each run at once, writing its report where the run plays (a
// directory of the tournament's, which is "torneo"): the
// robot whose name comes first wins every match, whatever the order. A wait
// that may sleep ends the oldest running run; one that may not (0 ms) finds
// none ended. A run of a start number in `failing` exits with 1; one in
// `garbled` leaves a report with no results. Nothing running, a wait with a
// limit lets the fake clock's second pass.
class FakeEngine final : public Runner {
 public:
  std::set<int> failing, garbled;
  std::vector<std::string> texts, dirs;  // of each start
  std::vector<std::int64_t> seconds;     // of each start
  std::vector<int> stopped;              // start numbers
  std::int64_t now = 1000;

  platform::Started start(const engine::Command& cmd, const std::string& dir) override {
    const int number = static_cast<int>(texts.size());
    texts.push_back(cmd.text);
    dirs.push_back(dir);
    seconds.push_back(now);
    const std::string best = *std::min_element(cmd.robots.begin(), cmd.robots.end());
    std::string report;
    for (std::size_t p = 0; p < cmd.robots.size(); ++p) {
      const std::string name = cmd.robots[p].substr(0, cmd.robots[p].size() - 1);
      const Int wins = cmd.robots[p] == best ? ts.numinc : 0;
      report += std::to_string(p + 1) + ": " + name + " wins=" + std::to_string(wins) + " ties=0\n";
    }
    std::ofstream("torneo/" + dir + "/" + engine::kReportFile) << (garbled.count(number) ? "nothing\n" : report);
    running_.push_back(number);
    return {number + 1, 0};
  }

  std::optional<RunEnd> wait(int timeout_ms, bool) override {
    if (running_.empty() && timeout_ms >= 0) {
      ++now;
      return std::nullopt;
    }
    if (running_.empty()) return RunEnd{};
    if (timeout_ms == 0) return std::nullopt;
    const int number = running_.front();
    running_.erase(running_.begin());
    RunEnd end{number + 1, {}};
    end.status.started = end.status.exited = true;
    end.status.code = failing.count(number) ? 1 : 0;
    return end;
  }

  void stop(const std::vector<int>& ids) override {
    for (int id : ids) {
      stopped.push_back(id - 1);
      running_.erase(std::find(running_.begin(), running_.end(), id - 1));
    }
  }

 private:
  std::vector<int> running_;  // start numbers, oldest first
};

// What the outputs were told, one line per event; a request may be sent as
// the run of an entry is committed, as a user's remote command would be.
class Recorder final : public Sink {
 public:
  std::vector<std::string>& events;
  std::map<std::int32_t, std::string> request_at;  // entry -> command word

  explicit Recorder(std::vector<std::string>& log) : events(log) {}
  std::optional<Failure> run_committed(const RunCommitted& run) override {
    events.push_back("run " + std::to_string(run.entry));
    if (const auto it = request_at.find(run.entry); it != request_at.end()) std::ofstream("torneo/cmnd") << it->second << "\n";
    return std::nullopt;
  }
  std::optional<Failure> entry_ended(const EntryEnded& entry) override {
    events.push_back("entry " + std::to_string(entry.entry) + (entry.save ? " save" : entry.requested ? " quit" : ""));
    return std::nullopt;
  }
  std::optional<Failure> round_started(const RoundStarted& round) override {
    events.push_back("round of " + std::to_string(round.entries));
    return std::nullopt;
  }
  std::optional<Failure> refreshed(const Snapshot& snapshot) override {
    events.push_back(std::string(snapshot.final ? "final " : "refresh ") + std::to_string(snapshot.entries));
    return std::nullopt;
  }
  std::optional<Failure> ending(const TournamentEnd& end) override {
    events.push_back(end.complete ? "ending complete" : "ending");
    return std::nullopt;
  }
  std::optional<Failure> ended(const TournamentEnd&) override {
    events.push_back("ended");
    return std::nullopt;
  }
};

class Player : public unit::StateTest {
 protected:
  unit::ScratchDir scratch;
  std::string home;
  FakeEngine engine;
  std::vector<std::string> events;
  std::map<std::int32_t, std::string> requests;

  void SetUp() override {
    unit::StateTest::SetUp();
    char cwd[4096];
    home = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(::chdir(home.c_str()), 0);
    unit::StateTest::TearDown();
  }

  // Three robots in duels, entries in generation order, as a new
  // tournament's table is before its first run; its directory held.
  Count duels(int jobs) {
    ts.f2f = true;
    ts.quiet = true;
    ts.checkpoint_secs = 0;
    ts.numrob = ts.limrob = 3;
    ts.numinc = 2;
    ts.matches = 2;
    ts.jobs = jobs;
    ts.dirstring = "torneo";
    ts.srob = {"a.r ", "b.r ", "c.r "};
    ts.in = {0, 1, 0, 2, 1, 2};
    // What a failure left of the case before.
    std::filesystem::remove_all("torneo");
    EXPECT_EQ(::mkdir("torneo", 0700), 0);
    for (const char* robot : {"a.r", "b.r", "c.r"}) std::ofstream(std::string("torneo/") + robot) << robot << "\n";
    EXPECT_FALSE(hold_places("torneo"));
    return 3;
  }

  Ending play(Count k) {
    Sinks outputs;
    auto recorder = std::make_unique<Recorder>(events);
    recorder->request_at = requests;
    outputs.add(std::move(recorder));
    const SecondClock clock{[this] { return engine.now; }, [] { return 2; }};
    return play_tournament(ts, engine, k, outputs, unit::held(), "", clock);
  }
};

TEST_F(Player, RunsAreCommittedInTableOrderAndEndTheSameAtAnyJobs) {
  for (const int jobs : {1, 3}) {
    unit::reset_state();
    SetUp();
    engine = FakeEngine{};
    events.clear();
    const Ending end = play(duels(jobs));
    EXPECT_EQ(end.how, End::finished) << jobs;
    EXPECT_EQ(events, (std::vector<std::string>{"run 0", "entry 0", "run 1", "entry 1", "refresh 3", "run 2", "entry 2",
                                                "ending complete", "final 0", "ended"}))
        << jobs;
    // Robot a won both its duels, b one, c none.
    EXPECT_EQ(ts.data[0], (std::array<std::int32_t, 3>{4, 4, 0})) << jobs;
    EXPECT_EQ(ts.data[1], (std::array<std::int32_t, 3>{4, 2, 0})) << jobs;
    EXPECT_EQ(ts.data[2], (std::array<std::int32_t, 3>{4, 0, 0})) << jobs;
    for (const std::string& dir : engine.dirs) EXPECT_EQ(dir == ".", jobs == 1) << dir;
    EXPECT_NE(::access("torneo", F_OK), 0) << "the directory is taken down";
  }
}

TEST_F(Player, ARequestEndsTheTournamentAfterItsEntryAndRunsBeyondAreStopped) {
  const struct {
    const char* word;
    End how;
    const char* told;
  } cases[] = {{"quit", End::quit, "entry 0 quit"}, {"save", End::saved, "entry 0 save"}};
  for (const auto& c : cases)
    for (const int jobs : {1, 3}) {
      unit::reset_state();
      SetUp();
      engine = FakeEngine{};
      events.clear();
      requests = {{0, c.word}};
      const Ending end = play(duels(jobs));
      EXPECT_EQ(end.how, c.how) << c.word << " " << jobs;
      EXPECT_EQ(events, (std::vector<std::string>{"run 0", "refresh 3", c.told, "ending", "final 3", "ended"}))
          << c.word << " " << jobs;
      EXPECT_EQ(ts.data[0][kPlayed], 2) << "only the first duel counted";
      // At -j=3 the later duels were playing: they are stopped, never committed.
      EXPECT_EQ(engine.stopped, (jobs == 1 ? std::vector<int>{} : std::vector<int>{1, 2})) << c.word << " " << jobs;
    }
}

TEST_F(Player, AFailureInFlightIsHandedBackWithNothingMoreTold) {
  for (const int jobs : {1, 3})
    for (const bool garbled : {false, true}) {
      unit::reset_state();
      SetUp();
      engine = FakeEngine{};
      events.clear();
      (garbled ? engine.garbled : engine.failing) = {1};
      const Ending end = play(duels(jobs));
      ASSERT_EQ(end.how, End::failed);
      EXPECT_EQ(events, (std::vector<std::string>{"run 0", "entry 0"})) << jobs;
      ASSERT_TRUE(end.failure);
      if (garbled) {
        EXPECT_EQ(end.failure->message, kCompileFailed) << "a report with no results";
      } else {
        EXPECT_EQ(end.failure->message, run_failure(engine.texts[1], {}, {}, 0).message) << "the failed run's line";
        EXPECT_EQ(engine.stopped, (jobs == 1 ? std::vector<int>{} : std::vector<int>{2})) << jobs;
      }
      EXPECT_EQ(ts.data[0][kPlayed], 2) << "only the first duel counted";
      EXPECT_EQ(::access("torneo", F_OK), 0) << "the directory stays for the abort exit";
    }
}

// A page a refresh left due that cannot be written once its time comes,
// while the first runs are waited for: the player stops the runs in flight
// and hands the page's failure back, with nothing committed and nothing
// more started.
TEST_F(Player, APageLeftDueThatCannotBeWrittenDuringTheWaitIsHandedBack) {
  for (const int jobs : {1, 3}) {
    unit::reset_state();
    SetUp();
    engine = FakeEngine{};
    events.clear();
    const Count k = duels(jobs);
    const std::string pages = scratch.path() + "/pages";
    std::filesystem::remove_all(pages);
    ASSERT_TRUE(std::filesystem::create_directory(pages));
    ResultsPage& page = unit::held().page;
    ResultsPage::Clock::time_point now{};
    page.set_clock([&now] { return now; });
    page.start(pages + "/t.html", "", std::nullopt, false, 0);
    ASSERT_FALSE(page.refresh(ts, {k, 0, ts.data}, false, RoundSums{}, {}));
    now += std::chrono::milliseconds(200);
    ASSERT_FALSE(page.refresh(ts, {k, 0, ts.data}, false, RoundSums{}, {}));
    ASSERT_GT(page.due_ms(), 0) << "left due";
    // Its time has come, and its directory is gone.
    now += std::chrono::seconds(1);
    std::filesystem::remove_all(pages);

    const Ending end = play(k);
    ASSERT_EQ(end.how, End::failed) << jobs;
    ASSERT_TRUE(end.failure) << jobs;
    EXPECT_EQ(end.failure->message, "Errore nella scrittura della pagina dei risultati\n") << jobs;
    EXPECT_EQ(end.failure->cause, pages + "/t.html: No such file or directory") << jobs;
    EXPECT_EQ(events, std::vector<std::string>{}) << jobs;
    // The runs dispatched before the wait, and no other, all stopped.
    const std::vector<int> started = jobs == 1 ? std::vector<int>{0} : std::vector<int>{0, 1, 2};
    EXPECT_EQ(engine.texts.size(), started.size()) << jobs;
    EXPECT_EQ(engine.stopped, started) << jobs;
    EXPECT_EQ(ts.data[0][kPlayed], 0) << "nothing counted";
    EXPECT_EQ(ts.in, (std::vector<signed char>{0, 1, 0, 2, 1, 2})) << "the table as the runs found it";
    page.set_clock(&ResultsPage::Clock::now);
  }
}

TEST_F(Player, AResumedTournamentEndsAsTheUninterruptedOne) {
  play(duels(1));
  const auto whole = ts.data;
  unit::reset_state();
  SetUp();
  requests = {{0, "save"}};
  EXPECT_EQ(play(duels(1)).how, End::saved);
  // The resume: the entries left at the front of the table, the one played counted.
  const auto data = ts.data;
  const std::vector<signed char> left(ts.in.begin() + 2, ts.in.end());
  requests.clear();
  const Count k = duels(1) - 1;
  ts.data = data;
  std::copy(left.begin(), left.end(), ts.in.begin());
  ts.bias = 1;
  EXPECT_EQ(play(k).how, End::finished);
  EXPECT_EQ(ts.data, whole);
}

TEST_F(Player, RoundsArePlayedUntilTheRankingSettlesWithNoOrderTwiceInASecond) {
  const Count k = duels(2);
  ts.settle = 95;
  const Ending end = play(k);
  EXPECT_EQ(end.how, End::finished);
  const auto rounds = std::count(events.begin(), events.end(), "round of 3");
  EXPECT_GT(rounds, 0);
  EXPECT_EQ(ts.round, rounds + 1);
  EXPECT_EQ(engine.texts.size(), static_cast<std::size_t>(3 * ts.round));
  std::map<std::string, std::set<std::int64_t>> seconds;
  for (std::size_t i = 0; i < engine.texts.size(); ++i)
    EXPECT_TRUE(seconds[engine.texts[i]].insert(engine.seconds[i]).second) << engine.texts[i] << " twice in a second";
}

}  // namespace
