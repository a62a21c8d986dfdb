// The engine program the build runs. The DOS build plays a copy of the
// engine made inside the tournament directory; the Linux build runs the
// engine found on the search path and has nothing to prepare.
#pragma once
#include <string>

namespace platform {
// What preparing the engine found.
struct PreparedEngine {
  std::string failure;  // the message for the user when it could not be prepared
  bool fake = false;    // not the engine version the patch fits: it runs as it is, with its own display
  std::string fk;       // the switch the engine command line then has before the robots' names
};
// Right after the tournament directory dir has been made.
PreparedEngine prepare_engine(const std::string& dir);
// Removes what prepare_engine made, if anything; safe to call again.
void discard_engine();
}  // namespace platform
