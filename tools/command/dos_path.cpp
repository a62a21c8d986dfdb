/*
 * Rewrites DOS words as host paths without touching the file system, so a mapped path need not
 * exist, and recognises the null device by its exact name.
 */
#include "dos_path.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace dos {

std::string to_host_path(std::string word) {
  std::replace(word.begin(), word.end(), '\\', '/');
  if (word.size() < 2 || word[1] != ':' || !std::isalpha(static_cast<unsigned char>(word[0]))) return word;

  std::string variable = "DOS_DRIVE_";
  variable += static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  const char* root = std::getenv(variable.c_str());
  std::string base = root && *root ? root : "/";
  std::string rest = word.substr(2);
  if (rest.empty()) return base;
  // Exactly one slash joins the two parts: with DOS_DRIVE_C=/dos, "c:\src\a.r" gives "/dos/" and
  // "/src/a.r", hence "/dos/src/a.r".
  if (base.back() != '/') base += '/';
  // "C:NAME" (relative to the drive) is taken from the drive's root too.
  return base + (rest.front() == '/' ? rest.substr(1) : rest);
}

bool is_null_device(const std::string& word) {
  std::string lower;
  for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "nul" || lower == "nul:";
}

}  // namespace dos
