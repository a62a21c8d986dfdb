// The parallel player's window with a fake runner: runs end in the order
// each test chooses, and the window must hand them back in table order,
// each with its own outcome, within its jobs and places.
#include "run/run_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Gives each run the lowest id not in use, as a kernel that reuses pids at
// once would; ends the running run the test's pick chooses among the start
// numbers of those running, its signal field the run's start number, so
// that an outcome shows whose it is.
class FakeRunner final : public Runner {
 public:
  int jobs = 1;
  std::function<int(const std::vector<int>&)> pick = [](const std::vector<int>& runs) { return runs.back(); };
  std::set<int> failing;               // start numbers that end with code 1
  std::vector<std::string> started;    // command text of each start
  std::vector<std::string> dirs;       // directory of each start
  std::vector<std::vector<int>> stops; // start numbers of each stop
  std::size_t most_running = 0;
  std::int64_t now = 0;                 // the fake clock's second
  std::vector<std::int64_t> seconds;    // second of each start

  platform::Started start(const engine::Command& cmd, const std::string& dir) override {
    int id = 1;
    while (number_.count(id)) ++id;
    number_[id] = static_cast<int>(started.size());
    order_.push_back(id);
    started.push_back(cmd.text);
    dirs.push_back(dir);
    seconds.push_back(now);
    for (std::size_t i = 0; i + 1 < order_.size(); ++i) EXPECT_NE(dir_of(order_[i]), dir) << "two runs in " << dir;
    most_running = std::max(most_running, order_.size());
    return {id, 0};
  }

  // With nothing running, a wait with a limit lets the clock's second pass.
  std::optional<RunEnd> wait(int timeout_ms, bool) override {
    if (order_.empty() && timeout_ms >= 0) {
      ++now;
      return std::nullopt;
    }
    if (order_.empty()) return RunEnd{};
    std::vector<int> numbers;
    for (int running : order_) numbers.push_back(number_[running]);
    const int chosen = pick(numbers);
    const int id = order_[static_cast<std::size_t>(std::find(numbers.begin(), numbers.end(), chosen) - numbers.begin())];
    RunEnd end{id, {}};
    end.status.started = end.status.exited = true;
    end.status.code = failing.count(number_[id]) ? 1 : 0;
    end.status.signal = number_[id];  // whose outcome it is
    forget(id);
    return end;
  }

  void stop(const std::vector<int>& ids) override {
    std::vector<int> numbers;
    for (int id : ids) {
      numbers.push_back(number_.at(id));
      forget(id);
    }
    stops.push_back(numbers);
  }

 private:
  std::string dir_of(int id) { return dirs[static_cast<std::size_t>(number_[id])]; }
  void forget(int id) {
    number_.erase(id);
    order_.erase(std::find(order_.begin(), order_.end(), id));
  }
  std::map<int, int> number_;  // id -> start number, while running
  std::vector<int> order_;     // ids running, in start order
};

class RunWindowTest : public ::testing::Test {
 protected:
  FakeRunner runner;
  std::vector<signed char> table;

  // entries entries of rep runs; entry e holds robots 4e..4e+3; the
  // shuffle turns the order one place left; a command names its order.
  WindowPlan plan(Count entries, Int rep, int jobs, std::size_t places) {
    runner.jobs = jobs;
    table.clear();
    for (Count e = 0; e < entries; ++e)
      for (int p = 0; p < 4; ++p) table.push_back(static_cast<signed char>(4 * e + p));
    WindowPlan plan;
    plan.entries = entries;
    plan.rep = rep;
    plan.jobs = jobs;
    plan.places = RunPlaces{places};
    plan.table_order = [this](std::int32_t entry, signed char* order) {
      std::copy_n(&table[static_cast<std::size_t>(entry) * 4], 4, order);
    };
    plan.shuffle = [](signed char* order) { std::rotate(order, order + 1, order + 4); };
    plan.command = [](const signed char* order) {
      engine::Command cmd;
      for (int p = 0; p < 4; ++p) cmd.text += std::to_string(order[p]) + " ";
      return cmd;
    };
    plan.await = [](Runner& r, int limit_ms) { return r.wait(limit_ms, false); };
    plan.second = [this] { return runner.now; };
    plan.to_next_second = [] { return 1000; };
    return plan;
  }

  // Ends the runs numbered in script first, each as soon as it runs, then
  // the oldest.
  static std::function<int(const std::vector<int>&)> scripted(std::vector<int> script) {
    return [script](const std::vector<int>& runs) {
      for (int n : script)
        if (std::find(runs.begin(), runs.end(), n) != runs.end()) return n;
      return runs.front();
    };
  }

  // Takes every run in turn, as the player commits them.
  std::vector<WindowRun> take_all(RunWindow& window, Count entries) {
    std::vector<WindowRun> taken;
    window.fill(static_cast<std::int32_t>(entries) - 1);
    while (window.size() > 0) {
      taken.push_back(window.take_front(static_cast<std::int32_t>(entries) - 1).run);
      window.fill(static_cast<std::int32_t>(entries) - 1);
    }
    return taken;
  }
};

TEST_F(RunWindowTest, RunsEndingInAnyOrderComeBackInTableOrderWithTheirOwnOutcome) {
  const std::vector<std::pair<std::string, std::function<int(const std::vector<int>&)>>> orders = {
      {"newest first", [](const std::vector<int>& ids) { return ids.back(); }},
      {"oldest first", [](const std::vector<int>& ids) { return ids.front(); }},
      {"second", [](const std::vector<int>& ids) { return ids.size() > 1 ? ids[1] : ids[0]; }},
  };
  for (const auto& [name, pick] : orders)
    for (const int jobs : {1, 3, 8}) {
      runner = FakeRunner{};
      runner.pick = pick;
      RunWindow window(runner, plan(5, 3, jobs, static_cast<std::size_t>(4 * jobs)));
      const std::vector<WindowRun> taken = take_all(window, 5);
      ASSERT_EQ(taken.size(), 15u) << name;
      for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].entry, static_cast<std::int32_t>(i / 3)) << name << " jobs " << jobs;
        EXPECT_EQ(taken[i].status.signal, static_cast<int>(i)) << name << " jobs " << jobs << ": another run's outcome";
        EXPECT_EQ(taken[i].cmd.text, runner.started[i]);
      }
      EXPECT_EQ(runner.most_running, static_cast<std::size_t>(std::min(jobs, 15))) << name;
      EXPECT_EQ(window.running(), 0);
    }
}

TEST_F(RunWindowTest, EachRunOfAnEntryShufflesTheOrderThePreviousOneLeft) {
  RunWindow window(runner, plan(2, 3, 4, 16));
  const std::vector<WindowRun> taken = take_all(window, 2);
  const std::vector<std::string> expected = {"1 2 3 0 ", "2 3 0 1 ", "3 0 1 2 ",
                                             "5 6 7 4 ", "6 7 4 5 ", "7 4 5 6 "};
  ASSERT_EQ(taken.size(), expected.size());
  for (std::size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(taken[i].cmd.text, expected[i]);
    std::string order;
    for (signed char r : taken[i].order) order += std::to_string(r) + " ";
    EXPECT_EQ(order, expected[i]);
  }
}

TEST_F(RunWindowTest, AFailureInFlightIsHandedBackInItsTurnAndTheRestAreStopped) {
  runner.failing = {2};
  // Run 2 ends first, with its failure, while 0, 1 and 3 still run.
  runner.pick = scripted({2});
  RunWindow window(runner, plan(3, 2, 4, 8));
  window.fill(2);
  std::vector<WindowRun> taken;
  do {
    taken.push_back(window.take_front(2).run);
  } while (taken.back().status.ok());
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].status.signal, 0);
  EXPECT_EQ(taken[1].status.signal, 1);
  EXPECT_EQ(taken[2].status.signal, 2);
  EXPECT_EQ(taken[2].status.code, 1);
  const std::size_t in_window = window.size();
  window.stop_all();
  ASSERT_EQ(runner.stops.size(), 1u);
  EXPECT_EQ(runner.stops[0].size(), static_cast<std::size_t>(in_window));
  EXPECT_EQ(window.size(), 0u);
  EXPECT_EQ(window.running(), 0);
}

TEST_F(RunWindowTest, AStartThatFailsIsHandedBackInItsTurnWithItsReason) {
  struct Refusing final : Runner {
    platform::Started start(const engine::Command&, const std::string&) override { return {-1, 7}; }
    std::optional<RunEnd> wait(int, bool) override { return RunEnd{}; }
    void stop(const std::vector<int>&) override {}
  } refusing;
  RunWindow window(refusing, plan(2, 1, 2, 8));
  window.fill(1);
  const WindowRun run = window.take_front(1).run;
  EXPECT_FALSE(run.status.started);
  EXPECT_EQ(run.status.error, 7);
  EXPECT_EQ(run.entry, 0);
}

TEST_F(RunWindowTest, ASaveStopsTheRunsBeyondTheCurrentEntryAndPlaysItsOwnToTheEnd) {
  runner.pick = scripted({});
  RunWindow window(runner, plan(4, 3, 4, 16));
  window.fill(3);
  ASSERT_EQ(runner.started.size(), 4u);  // entry 0's three runs and entry 1's first
  EXPECT_EQ(window.take_front(3).run.entry, 0);
  // The save comes after the first commit: entry 0 is current.
  window.stop_after(0);
  ASSERT_EQ(runner.stops.size(), 1u);
  EXPECT_EQ(runner.stops[0], (std::vector<int>{3, 4}));  // entry 1's first run, and the one started meanwhile
  std::vector<WindowRun> taken;
  window.fill(0);
  while (window.size() > 0) {
    taken.push_back(window.take_front(0).run);
    window.fill(0);
  }
  ASSERT_EQ(taken.size(), 2u);
  for (const WindowRun& run : taken) EXPECT_EQ(run.entry, 0);
  // Played on, the next run is entry 1's first again.
  window.fill(3);
  ASSERT_GT(runner.started.size(), 5u);
  EXPECT_EQ(runner.started[5], "5 6 7 4 ");
}

TEST_F(RunWindowTest, AQuitStopsWhatRunsAndDropsWhatWaits) {
  // Run 2 ends before run 0, and runs 3 and 4 take their jobs: after run
  // 0's commit, 1, 3 and 4 run and 2 waits.
  runner.pick = scripted({2, 0});
  RunWindow window(runner, plan(3, 2, 3, 12));
  window.fill(2);
  (void)window.take_front(2);
  ASSERT_EQ(window.size(), 4u);
  window.stop_all();
  ASSERT_EQ(runner.stops.size(), 1u);
  EXPECT_EQ(runner.stops[0], (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(window.size(), 0u);
  EXPECT_EQ(window.running(), 0);
}

TEST_F(RunWindowTest, AnIdGivenAgainBelongsToTheRunStillRunning) {
  // Run 1 ends first and its id goes to run 2; run 2 ends before run 0:
  // its outcome must not land on the finished run 1 that waits behind 0.
  runner.pick = scripted({1, 2});
  RunWindow window(runner, plan(3, 1, 2, 8));
  const std::vector<WindowRun> taken = take_all(window, 3);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[1].id, taken[2].id) << "the fake gave the id again";
  for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i].status.signal, static_cast<int>(i));
}

TEST_F(RunWindowTest, ARunnerWithNothingToWaitForFailsTheOldestRun) {
  struct Empty final : Runner {
    platform::Started start(const engine::Command&, const std::string&) override { return {5, 0}; }
    std::optional<RunEnd> wait(int, bool) override { return RunEnd{}; }
    void stop(const std::vector<int>&) override {}
  } empty;
  RunWindow window(empty, plan(1, 1, 1, 1));
  window.fill(0);
  const TakenRun taken = window.take_front(0);
  EXPECT_FALSE(taken.aborted);
  EXPECT_FALSE(taken.run.status.ok());
  EXPECT_EQ(window.running(), 0);
}

TEST_F(RunWindowTest, PlacesAreNeverSharedAndTheWindowHoldsNoMore) {
  // With one job and two places, a run waits for a place as well as a job.
  RunWindow window(runner, plan(3, 2, 1, 2));
  const std::vector<WindowRun> taken = take_all(window, 3);
  ASSERT_EQ(taken.size(), 6u);
  for (const std::string& dir : runner.dirs) EXPECT_TRUE(dir == "run-1.d" || dir == "run-2.d") << dir;
}

TEST_F(RunWindowTest, PacedRunsOfAnEntryNeverShareASecondAndAnOrderWhileOthersTakeTheJobs) {
  for (const int jobs : {1, 2, 8}) {
    runner = FakeRunner{};
    runner.pick = scripted({});
    WindowPlan paced = plan(4, 5, jobs, static_cast<std::size_t>(4 * jobs));
    paced.paced = true;
    // Every other run keeps its order: pairs of runs of one entry that the
    // engine's clock seed would make the same match within a second.
    bool turn = false;
    paced.shuffle = [&turn](signed char* order) {
      if ((turn = !turn)) std::swap(order[0], order[1]);
    };
    RunWindow window(runner, paced);
    const std::vector<WindowRun> taken = take_all(window, 4);
    ASSERT_EQ(taken.size(), 20u);
    std::map<std::string, std::set<std::int64_t>> seconds;  // entry and order -> seconds of its starts
    for (std::size_t i = 0; i < taken.size(); ++i) {
      EXPECT_EQ(taken[i].entry, static_cast<std::int32_t>(i / 5)) << "jobs " << jobs;
      const std::size_t start = static_cast<std::size_t>(taken[i].status.signal);
      const std::string key = std::to_string(taken[i].entry) + ":" + taken[i].cmd.text;
      EXPECT_TRUE(seconds[key].insert(runner.seconds[start]).second)
          << "jobs " << jobs << ": entry " << taken[i].entry << " order " << taken[i].cmd.text << " twice in second "
          << runner.seconds[start];
    }
    if (jobs > 1) {
      // While entry 0 waits for its seconds, later entries' runs start.
      std::size_t first_of_1 = 0;
      while (runner.started[first_of_1] != "5 4 6 7 " && runner.started[first_of_1] != "4 5 6 7 ") ++first_of_1;
      EXPECT_LT(runner.seconds[first_of_1], runner.seconds[static_cast<std::size_t>(taken[4].status.signal)]);
    }
  }
}

}  // namespace

// The player writes after each commit; runs that end before it does hand
// their jobs on first, and still come back in table order.
TEST_F(RunWindowTest, RunsEndedBeforeTheWritesHandOnTheirJobsAtOnce) {
  runner.pick = [](const std::vector<int>& runs) { return runs.front(); };
  RunWindow window(runner, plan(4, 1, 2, 8));
  window.fill(3);
  EXPECT_EQ(window.take_front(3).run.entry, 0);
  ASSERT_EQ(runner.started.size(), 3u);
  window.collect(3);
  EXPECT_EQ(runner.started.size(), 4u);
  EXPECT_EQ(window.running(), 0);
  EXPECT_EQ(runner.most_running, 2u);
  for (std::int32_t e = 1; e < 4; ++e) {
    const WindowRun run = window.take_front(3).run;
    EXPECT_EQ(run.entry, e);
    EXPECT_EQ(run.status.signal, e) << "another run's outcome";
  }
}
