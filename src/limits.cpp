// The program's own bounds on an engine run: how long a stop waits before
// SIGKILL, and how large a report may grow (the largest a real tournament
// writes is far smaller). The test build links smaller ones.
#include <cstdint>

#include "platform/process.h"
#include "run/runner.h"

namespace platform {
extern const int kStopGraceSeconds = 5;
}

extern const std::int64_t kReportBytes = std::int64_t{4} << 30;
