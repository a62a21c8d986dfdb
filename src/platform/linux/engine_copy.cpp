// The Linux build runs crobots from the search path: nothing to copy.
#include "platform/engine_copy.h"

namespace platform {
PreparedEngine prepare_engine(const std::string&) { return {}; }
void discard_engine() {}
}  // namespace platform
