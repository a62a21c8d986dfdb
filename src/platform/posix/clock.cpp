// The reentrant POSIX calls, so that no shared buffer is handed out.
#include "platform/clock.h"

namespace platform {
bool local_time(std::time_t when, std::tm& out) { return ::localtime_r(&when, &out) != nullptr; }
bool utc_time(std::time_t when, std::tm& out) { return ::gmtime_r(&when, &out) != nullptr; }
}  // namespace platform
