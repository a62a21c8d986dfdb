// Build constants of the Linux console build (qzl).
#pragma once
#include <cstddef>
#include <cstdint>

namespace build {
inline constexpr bool dos = false;
// Width of the state's int fields and of getval's result.
using Int = std::int32_t;
// Width of the driver's entry count k.
using Count = std::uint32_t;
inline constexpr std::size_t table_bytes = 42505;
inline constexpr const char* program = "qzl";
inline constexpr char separator = '/';  // between the directories of a path
inline constexpr const char* parent = "../";  // the start directory seen from the tournament directory
inline constexpr int screen_rows = 21;       // ranked rows drawn during the run
// No engine copy: the engine on the search path runs as it is.
inline constexpr const char* engine_copy = "";
}  // namespace build
