// The process runner: the engine started through the platform, each run's
// report bounded, the wait asleep until the kernel has news.
#include "run/runner.h"

namespace {
class ProcessRunner final : public Runner {
 public:
  platform::Started start(const platform::EngineCommand& cmd, const std::string& dir) override {
    return platform::start_engine(cmd, dir, kReportBytes);
  }

  std::optional<RunEnd> wait(int timeout_ms, bool keys) override {
    const std::optional<platform::Reaped> reaped = platform::wait_children(timeout_ms, keys);
    if (!reaped) return std::nullopt;
    if (reaped->pid < 0) return RunEnd{};
    return RunEnd{reaped->pid, platform::engine_outcome(reaped->status)};
  }

  void stop(const std::vector<int>& ids) override { platform::stop_children(ids); }
};
}  // namespace

Runner& process_runner() {
  static ProcessRunner runner;
  return runner;
}
