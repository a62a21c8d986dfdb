// The test build's bounds on an engine run: a short grace before SIGKILL
// and a small report bound, so that tests reach both quickly.
#include <cstdint>

#include "platform/process.h"
#include "run/runner.h"

namespace platform {
extern const int kStopGraceSeconds = 1;
}

extern const std::int64_t kReportBytes = std::int64_t{16} << 20;
