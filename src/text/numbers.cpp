/*
 * Reads a signed decimal number out of a name=value text, skipping blanks after the sign of
 * equality and stopping at the first character that is no digit, so "N=12h" gives 12.
 */
#include "text/numbers.h"

#include <cctype>
#include <cstdint>

build::Int getval(std::string_view from) {
  auto eq = from.find('=');
  if (eq == std::string_view::npos) return 0;
  std::size_t i = eq + 1;
  while (i < from.size() && std::isspace(static_cast<unsigned char>(from[i]))) ++i;
  bool negative = false;
  if (i < from.size() && (from[i] == '+' || from[i] == '-')) negative = from[i++] == '-';
  // Read as a 32-bit number; a narrower build keeps its low bits.
  std::uint32_t value = 0;
  for (; i < from.size() && std::isdigit(static_cast<unsigned char>(from[i])); ++i)
    value = value * 10u + static_cast<std::uint32_t>(from[i] - '0');
  // For "-5", 0 - 5 wraps to 4294967291, which the int32_t cast turns back into -5.
  if (negative) value = 0u - value;
  return static_cast<build::Int>(static_cast<std::int32_t>(value));
}
