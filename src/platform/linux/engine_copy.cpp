// The Linux build runs crobots from the search path: nothing to copy.
#include "platform/engine_copy.h"

namespace platform {
std::string prepare_engine() { return {}; }
void discard_engine() {}
}  // namespace platform
