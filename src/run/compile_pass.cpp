#include "run/compile_pass.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/files.h"
#include "platform/reading.h"
#include "platform/robots.h"
#include "qzl/state.h"
#include "engine/listing.h"
#include "results/report.h"
#include "run/engine.h"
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

// A compile run in flight.
struct InFlight {
  int robot = 0;
  std::size_t place = 0;
  int id = -1;
};

// One at a time the runs play in the tournament directory itself; with
// -j each in a work directory of its own.
struct Places {
  std::size_t count = 0;  // work directories; 0: the tournament directory
  std::string dir(std::size_t place) const { return count == 0 ? "." : work_dir_name(place); }
  std::string listing(std::size_t place) const {
    return count == 0 ? engine::kReportFile : in_work_dir(place, engine::kReportFile);
  }
};

// Reads the listing a run left, whole (the runner bounds it), into the
// verdict on the robot, or says why it cannot.
void judge_listing(const std::string& path, Compiled& done) {
  const int fd = platform::open_reading(in_place(Place::tournament, path));
  const long long size = fd < 0 ? -1 : platform::reading_size(fd);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  const bool read = size >= 0 && (text.empty() || platform::read_at(fd, text.data(), text.size(), 0));
  const int error = errno;
  if (fd >= 0) platform::close_reading(fd);
  if (!read)
    done.unread = ts.dirstring + build::separator + path + ": " + (error ? std::strerror(error) : "finito prima del previsto");
  else
    done.refusal = compile_refusal(text);
}

// The robot as the user listed it, and what the engine compiled of a
// robot that went through the preprocessor.
std::string robot_named(int robot) {
  const std::string listed = platform::robot_file(ts.rob[robot]);
  const std::string compiled = platform::robot_file(ts.srob[robot]);
  if (platform::file_name_key(platform::engine_base(listed)) == platform::file_name_key(compiled)) return listed;
  return listed + " (" + compiled + " dal preprocessore)";
}

class Pass {
 public:
  Pass(Runner& runner, Places places, int jobs)
      : runner_(runner), places_(places), jobs_(jobs), done_(static_cast<std::size_t>(ts.numrob)) {
    for (std::size_t p = jobs_; p-- > 0;) free_.push_back(p);
  }

  // Plays every run; stops starting new ones at the first bad one.
  void play() {
    for (;;) {
      while (!stopping_ && next_ < ts.numrob && static_cast<int>(flight_.size()) < jobs_) start_next();
      if (flight_.empty()) return;
      // Before the loop a signal ends the program at once (platform/signals.h).
      if (const std::optional<RunEnd> end = runner_.wait(-1, false)) ended(*end);
    }
  }

  // The first robot, in the list's order, whose run went wrong; -1 for none.
  int first_bad() const {
    for (int i = 0; i < next_; ++i)
      if (done_[i].bad()) return i;
    return -1;
  }
  const Compiled& outcome(int robot) const { return done_[robot]; }

 private:
  void start_next() {
    const int robot = next_++;
    const std::size_t place = free_.back();
    const platform::Started started = runner_.start(engine::compile_command(ts.launcher, ts.srob[robot]), places_.dir(place));
    if (started.pid > 0) {
      free_.pop_back();
      flight_.push_back({robot, place, started.pid});
      return;
    }
    done_[robot].ended = true;
    done_[robot].status.error = started.error;
    stopping_ = true;
  }

  void ended(const RunEnd& end) {
    // None in flight that the runner knows: they are lost.
    if (end.id < 0) {
      for (const InFlight& run : flight_) lost(run.robot);
      flight_.clear();
      return;
    }
    const auto run = std::find_if(flight_.begin(), flight_.end(), [&](const InFlight& r) { return r.id == end.id; });
    if (run == flight_.end()) return;
    Compiled& done = done_[run->robot];
    done.ended = true;
    done.status = end.status;
    if (done.status.ok()) judge_listing(places_.listing(run->place), done);
    stopping_ = stopping_ || done.bad();
    free_.push_back(run->place);
    flight_.erase(run);
  }

  void lost(int robot) {
    done_[robot].ended = true;
    done_[robot].status = platform::ProcStatus{};
    done_[robot].status.error = ECHILD;
  }

  Runner& runner_;
  Places places_;
  int jobs_;
  std::vector<Compiled> done_;
  std::vector<InFlight> flight_;
  std::vector<std::size_t> free_;
  int next_ = 0;
  bool stopping_ = false;
};

// Nothing was played: the directory goes, and the reason is told.
[[noreturn]] void refuse_start(const Pass& pass, int robot) {
  take_down_tournament_dir(std::span(ts.srob.data(), static_cast<std::size_t>(ts.numrob)));
  const Compiled& done = pass.outcome(robot);
  if (!done.status.ok())
    stop(run_failure(engine::compile_command(ts.launcher, ts.srob[robot]).text, done.status, ts.launcher, run_limit()));
  if (!done.unread.empty()) fatal(kLoadFailed, done.unread);
  fatal(kCompileFailed, robot_named(robot) + ": " + *done.refusal);
}
}  // namespace

void compile_robots(Runner& runner) {
  if (ts.numrob <= 0) return;
  const int jobs = std::clamp(ts.jobs, 1, static_cast<int>(ts.numrob));
  Places places;
  places.count = jobs > 1 ? static_cast<std::size_t>(jobs) : 0;
  make_work_dirs(places.count);
  Pass pass(runner, places, jobs);
  pass.play();
  remove_work_dirs(places.count);
  if (places.count == 0) platform::remove_file(in_place(Place::tournament, engine::kReportFile));
  if (const int robot = pass.first_bad(); robot >= 0) refuse_start(pass, robot);
}
