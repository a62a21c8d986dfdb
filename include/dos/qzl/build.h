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
// No bound of its own on a robot's name: DOS names are 8.3, which the
// engine holds, and the interpreter's line limit bounds the rest.
inline constexpr std::size_t engine_name_chars = SIZE_MAX;
inline constexpr char separator = '\\';  // between the directories of a path
inline constexpr const char* parent = "..\\";
inline constexpr int screen_rows = 19;
// The engine copy that every run starts, made in the tournament directory.
inline constexpr const char* engine_copy = "c.exe";
}  // namespace build
