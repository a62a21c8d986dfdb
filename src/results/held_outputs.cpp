#include "results/held_outputs.h"

#include <optional>

namespace {
std::optional<HeldOutputs>& held() {
  static std::optional<HeldOutputs> outputs;
  if (!outputs) outputs.emplace();
  return outputs;
}
}  // namespace

HeldOutputs& held_outputs() { return *held(); }

void reset_held_outputs() { held().emplace(); }
