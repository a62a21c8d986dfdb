#include "model/failure.h"

// Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of a
// literal put before a temporary string.
std::string at_place(const std::string& file, long line, const std::string& what) {
  std::string place = file;
  if (line > 0) place += ':' + std::to_string(line);
  place += ": ";
  place += what;
  return place;
}
