// The one place the outputs are held until the player holds its sinks.
#include "results/held_outputs.h"

#include <optional>

namespace {
// Made on first use, and made again by a test that starts from none.
std::optional<HeldOutputs>& held() {
  static std::optional<HeldOutputs> outputs;
  if (!outputs) outputs.emplace();
  return outputs;
}
}  // namespace

HeldOutputs& held_outputs() { return *held(); }

void reset_held_outputs() { held().emplace(); }
