// The engine's compile-only listing of one robot (crobots -c): the source
// as its compiler read it, its messages and, for a robot it will not play,
// its errors. The engine ends with status 0 either way, so the listing
// alone tells.
#pragma once
#include <optional>
#include <string>

// Nothing when the listing shows the robot compiled; otherwise the
// engine's own words, on one line: its error lines, or, when it compiled
// nothing at all (a file it could not read), all it wrote.
std::optional<std::string> compile_refusal(const std::string& listing);
