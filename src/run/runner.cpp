// The process runner: the engine started through the platform, each run's
// report bounded and, with a time limit, each run stopped once past it; the
// wait asleep until the kernel has news or a run's time is up.
#include "run/runner.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "core/places.h"

namespace {
using Clock = std::chrono::steady_clock;

class ProcessRunner final : public Runner {
 public:
  explicit ProcessRunner(Int limit_seconds) : limit_seconds_(limit_seconds) {}

  platform::Started start(const engine::Command& cmd, const std::string& dir) override {
    const platform::Started started = engine::start(cmd, in_place(Place::tournament, dir), kReportBytes);
    if (started.pid > 0 && limit_seconds_ > 0)
      deadlines_.emplace_back(started.pid, Clock::now() + std::chrono::seconds(limit_seconds_));
    return started;
  }

  std::optional<RunEnd> wait(int timeout_ms, bool keys) override {
    if (std::optional<RunEnd> over = stop_one_past_its_time()) return over;
    const std::optional<platform::Reaped> reaped = platform::wait_children(until_deadline(timeout_ms), keys);
    if (!reaped) return stop_one_past_its_time();
    if (reaped->pid < 0) return RunEnd{};
    forget({reaped->pid});
    return RunEnd{reaped->pid, engine::outcome(reaped->status)};
  }

  void stop(const std::vector<int>& ids) override {
    forget(ids);
    platform::stop_children(ids);
  }

 private:
  // The wait's timeout, cut to the time left to the first run's deadline.
  int until_deadline(int timeout_ms) const {
    for (const auto& [id, deadline] : deadlines_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count() + 1;
      const int ms = static_cast<int>(std::max<long long>(left, 0));
      if (timeout_ms < 0 || ms < timeout_ms) timeout_ms = ms;
    }
    return timeout_ms;
  }

  // A run past its deadline, stopped (SIGTERM, then SIGKILL after the grace).
  std::optional<RunEnd> stop_one_past_its_time() {
    const auto now = Clock::now();
    for (const auto& [id, deadline] : deadlines_)
      if (deadline <= now) {
        RunEnd end{id, {}};
        stop({id});
        end.status.started = true;
        end.status.over_time = true;
        return end;
      }
    return std::nullopt;
  }

  void forget(const std::vector<int>& ids) {
    std::erase_if(deadlines_, [&](const auto& entry) { return std::find(ids.begin(), ids.end(), entry.first) != ids.end(); });
  }

  Int limit_seconds_;  // how long a run may last; 0: no limit
  std::vector<std::pair<int, Clock::time_point>> deadlines_;  // runs with a time limit, until each must end
};
}  // namespace

std::unique_ptr<Runner> process_runner(Int limit_seconds) { return std::make_unique<ProcessRunner>(limit_seconds); }
