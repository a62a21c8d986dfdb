#include "setup/made_entries.h"

#include <sstream>
#include <utility>

namespace {
// The first line of a record; its last is kEnd alone, and what follows it
// is what a kill left of a longer record before.
constexpr const char* kHead = "qzl: voci fatte nella directory del torneo";
constexpr const char* kEnd = ".";
}  // namespace

std::string made_entries_text(const std::vector<std::string>& names) {
  std::string text = std::string(kHead) + "\n";
  for (const std::string& name : names) text += name + "\n";
  return text + kEnd + "\n";
}

MadeEntries read_made_entries(const std::string& text) {
  MadeEntries made;
  made.recorded = !text.empty();
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kHead) return made;
  std::vector<std::string> names;
  while (std::getline(lines, line) && !lines.eof()) {
    if (line == kEnd) {
      made.names = std::move(names);
      return made;
    }
    names.push_back(line);
  }
  return made;
}
