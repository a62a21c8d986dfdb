// Build constants of the DOS build (Quarzel).
#pragma once
#include <cstddef>
#include <cstdint>

namespace build {
inline constexpr bool dos = true;
// DOS ints are 16-bit: the state's int fields and getval's result.
using Int = std::int16_t;
// The driver's entry count is an unsigned 16-bit int.
using Count = std::uint16_t;
inline constexpr std::size_t table_bytes = 64351;
inline constexpr const char* program = "Quarzel";
inline constexpr char separator = '\\';  // between the directories of a path
inline constexpr const char* parent = "..\\";
inline constexpr int screen_rows = 19;
// The engine copy that every run starts, made in the tournament directory.
inline constexpr const char* engine_copy = "c.exe";
}  // namespace build
