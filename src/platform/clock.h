// The calendar time broken into its fields, as the build's C library gives
// it.
#pragma once
#include <ctime>

namespace platform {
// In the local time zone; false when the time cannot be broken down.
bool local_time(std::time_t when, std::tm& out);
// In UTC; false when the time cannot be broken down.
bool utc_time(std::time_t when, std::tm& out);
}  // namespace platform
