// The DOS build plays a copy of the engine made in the tournament directory.
#include "platform/engine_copy.h"

#include "dos/engine_copy.h"

namespace platform {
void prepare_engine() { dos::copiaexe(); }
void discard_engine() { dos::cancellaexe(); }
}  // namespace platform
