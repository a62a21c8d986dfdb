#include "run/compile_pass.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/places.h"
#include "model/settings.h"
#include "platform/files.h"
#include "platform/reading.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "engine/engine.h"
#include "engine/listing.h"
#include "results/report.h"
#include "run/engine.h"
#include "run/run_window.h"
#include "run/work_dirs.h"

namespace {
// How the compile run of one robot ended.
struct Compiled {
  bool ended = false;
  platform::ProcStatus status;
  std::string unread;                  // why its listing could not be read
  std::optional<std::string> refusal;  // the engine's words, when it refused the robot
  bool bad() const { return ended && (!status.ok() || !unread.empty() || refusal); }
};

// Reads the listing a run left, whole (the runner bounds it), into the
// verdict on the robot, or says why it cannot.
void judge_listing(const std::string& dir, const std::string& path, Compiled& done) {
  const int fd = platform::open_reading(in_place(Place::tournament, path));
  const long long size = fd < 0 ? -1 : platform::reading_size(fd);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  const bool read = size >= 0 && (text.empty() || platform::read_at(fd, text.data(), text.size(), 0));
  const int error = errno;
  if (fd >= 0) platform::close_reading(fd);
  if (!read)
    done.unread = dir + build::separator + path + ": " + (error ? std::strerror(error) : "finito prima del previsto");
  else
    done.refusal = compile_refusal(text);
}

// The robot as the user listed it, and what the engine compiled of a
// robot that went through the preprocessor.
std::string robot_named(const TournamentState& settings, int robot) {
  const std::string listed = platform::robot_file(settings.rob[robot]);
  const std::string compiled = platform::robot_file(settings.srob[robot]);
  if (platform::file_name_key(platform::engine_base(listed)) == platform::file_name_key(compiled)) return listed;
  return listed + " (" + compiled + " dal preprocessore)";
}

// The window of the compile runs: robot r is entry r, one run each, in
// the list's order; before the tournament loop no time row is drawn and a
// signal ends the program at once (platform/signals.h).
WindowPlan compile_plan(const TournamentState& settings, int jobs, RunPlaces places) {
  WindowPlan plan;
  plan.entries = static_cast<Count>(settings.numrob);
  plan.jobs = jobs;
  plan.width = 1;
  plan.places = places;
  plan.table_order = [](std::int32_t robot, signed char* order) { order[0] = static_cast<signed char>(robot); };
  plan.shuffle = [](signed char*) {};
  plan.command = [&settings](const signed char* order) {
    return engine::compile_command(settings.launcher, settings.srob[order[0]]);
  };
  plan.await = [](Runner& runner, int limit_ms) { return runner.wait(limit_ms, false); };
  plan.second = [] { return std::int64_t{0}; };
  plan.to_next_second = [] { return -1; };
  return plan;
}

// The first robot, in the list's order, whose run went wrong, and how; none
// when every robot compiled. Once one has, no robot after it starts, and the
// runs in flight end as they would.
std::optional<std::pair<int, Compiled>> first_bad(Runner& runner, const TournamentState& settings, int jobs,
                                                  const RunPlaces& places) {
  RunWindow window(runner, compile_plan(settings, jobs, places));
  std::int32_t last = static_cast<std::int32_t>(settings.numrob) - 1;
  std::optional<std::pair<int, Compiled>> bad;
  window.fill(last);
  while (window.size() > 0) {
    const WindowRun run = window.take_front(last).run;
    if (!bad) {
      Compiled done;
      done.ended = true;
      done.status = run.status;
      // Its place is not taken again before the next fill.
      if (done.status.ok()) judge_listing(settings.dirstring, places.report(run.place), done);
      if (done.bad()) {
        bad.emplace(run.entry, std::move(done));
        last = run.entry;
      }
    }
    window.fill(last);
  }
  return bad;
}

// Nothing was played: the directory goes, and the reason is told.
Ending refuse_start(const TournamentState& settings, std::span<const std::string> robots, int robot,
                    const Compiled& done) {
  take_down_tournament_dir(robots);
  if (!done.status.ok())
    return failed_with(
        run_failure(engine::compile_command(settings.launcher, settings.srob[robot]).text, done.status,
                                 settings.launcher, run_limit(settings)));
  if (!done.unread.empty()) return failed_with(Failure{kLoadFailed, done.unread});
  return failed_with(Failure{kCompileFailed, robot_named(settings, robot) + ": " + *done.refusal});
}
}  // namespace

std::optional<Ending> compile_robots(Runner& runner, const TournamentState& settings) {
  if (settings.numrob <= 0) return std::nullopt;
  const std::span<const std::string> robots(settings.srob.data(), static_cast<std::size_t>(settings.numrob));
  const int jobs = std::clamp(settings.jobs, 1, static_cast<int>(settings.numrob));
  const RunPlaces places{jobs > 1 ? static_cast<std::size_t>(jobs) : 0};
  if (std::optional<Failure> failure = make_work_dirs(places.dirs, robots, settings.dirstring))
    return failed_with(std::move(*failure));
  const std::optional<std::pair<int, Compiled>> bad = first_bad(runner, settings, jobs, places);
  remove_work_dirs(places.dirs, robots);
  if (places.dirs == 0) platform::remove_file(in_place(Place::tournament, engine::kReportFile));
  if (bad) return refuse_start(settings, robots, bad->first, bad->second);
  return std::nullopt;
}
