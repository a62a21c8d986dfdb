// Everything the engine writes to stdout (the manager's report file).
#pragma once

#include "battle.h"

#include <cstdint>
#include <vector>

namespace engine {

void write_matches(const std::vector<Robot>& robots, const Battle& battle);
// Extra lines shaped like match lines, numbered after the real ones.
void write_extra_matches(const std::vector<Robot>& robots, long first, std::uint64_t count);
// Blank line, then "N: name wins=W ties=T" per robot in command-line order.
void write_result_block(const std::vector<Robot>& robots, const Battle& battle);
// Exactly `bytes` bytes of filler text in whole lines.
void write_filler(std::uint64_t bytes);
// One word of `bytes` letters and nothing else.
void write_big_word(std::uint64_t bytes);
// Flushes stdout; false when anything could not be written.
bool finish_output();

}  // namespace engine
