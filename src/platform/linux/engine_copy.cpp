// The Linux build runs crobots from the search path: nothing to copy.
#include "platform/engine_copy.h"

namespace platform {
void prepare_engine() {}
void discard_engine() {}
}  // namespace platform
