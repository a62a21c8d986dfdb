// The engine's compile-only switch (-c): each robot compiled and listed as
// the real engine lists it, no match played, status 0 whatever the robots.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Compiles every file and writes the listing to stdout, a missing file's
// warning to stderr; environment switches of their own (tools/README.md)
// make a compile-only run misbehave, record it and hold it. The status.
int compile_only(const std::vector<std::string>& files, const std::vector<std::string>& disqualified);

}  // namespace engine
