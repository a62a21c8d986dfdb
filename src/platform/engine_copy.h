// The engine program the build runs. The DOS build plays a copy of the
// engine made inside the tournament directory; the Linux build runs the
// engine found on the search path and has nothing to prepare.
#pragma once
#include <string>

namespace platform {
// Right after the tournament directory has been made; on a failure, the
// message for the user.
std::string prepare_engine();
// Removes what prepare_engine made, if anything; safe to call again.
void discard_engine();
}  // namespace platform
