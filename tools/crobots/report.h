// Everything the engine writes to stdout (the manager's report file), laid
// out as the real engine lays it out.
#pragma once

#include "battle.h"

#include <cstdint>
#include <vector>

namespace engine {

// Printed while compiling, for each robot left out of the matches.
void write_disqualified();
// Each match: its cycles, the survivors with their damage and, unless
// `scores` is false, the cumulative score of `slots` positions (one per
// robot on the command line). Positions past the robots that play are
// printed with a blank name and no score.
void write_matches(const std::vector<Robot>& robots, const Battle& battle, std::size_t slots, bool scores);
// Extra lines shaped like survivor lines, before the first match.
void write_extra_lines(const std::vector<Robot>& robots, std::uint64_t count);
// Exactly `bytes` bytes of filler text in whole lines.
void write_filler(std::uint64_t bytes);
// One word of `bytes` letters and nothing else.
void write_big_word(std::uint64_t bytes);
// Flushes stdout; false when anything could not be written.
bool finish_output();

}  // namespace engine
