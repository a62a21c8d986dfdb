// Engine runs as both players start and wait for them. The process runner
// starts the engine; unit tests put a runner of their own in its place,
// which ends the runs in whatever order the test chooses.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/process.h"
#include "platform/robots.h"
#include "qzl/state.h"

// An engine run that has ended: the id its start gave it, how it ended.
struct RunEnd {
  int id = -1;
  platform::ProcStatus status;
};

class Runner {
 public:
  virtual ~Runner() = default;
  // Starts cmd in directory dir, its report into dir's report file: an id
  // above 0, or -1 with the reason.
  virtual platform::Started start(const engine::Command& cmd, const std::string& dir) = 0;
  // Sleeps until a run ends, a signal comes, timeout_ms have passed (-1:
  // no limit) or, with keys set, a key is waiting: the run that ended; id
  // -1 when none is running and there is no limit; nothing otherwise (with
  // none running it sleeps the time given). An id is given again only once
  // its run has been handed back here or stopped.
  virtual std::optional<RunEnd> wait(int timeout_ms, bool keys) = 0;
  // Stops the runs ids (SIGTERM, then SIGKILL after the grace), all within
  // one grace, and forgets them.
  virtual void stop(const std::vector<int>& ids) = 0;
};

// The largest report a run may write; the program defines it (limits.cpp),
// the test build links a smaller one.
extern const std::int64_t kReportBytes;

// A runner that starts the engine. With a time limit (limit_seconds above
// 0: -u or U=) a run past it is stopped and handed back as over_time.
std::unique_ptr<Runner> process_runner(Int limit_seconds);
