#include "engine/listing.h"

#include <cctype>
#include <sstream>

namespace {
// The longest text of the engine's own words handed on.
constexpr std::size_t kMostWords = 400;

std::string trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r\f\v");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r\f\v") + 1 - first);
}

// Its compiler's internal faults come as "**name**" alone on a line.
bool internal_fault(const std::string& line) {
  if (line.size() < 5 || !line.starts_with("**") || !line.ends_with("*")) return false;
  std::size_t i = 2;
  while (i < line.size() && (std::islower(static_cast<unsigned char>(line[i])) || line[i] == '_')) ++i;
  return i > 2 && line.find_first_not_of('*', i) == std::string::npos;
}

// An error line: a syntax error ("** Error line N ** ..."), a fault found
// once the robot was read ("** Error: ...", "** Error ** ..."), the verdict,
// or an internal fault. Warnings ("** Warning...") leave the robot in play.
bool error_line(const std::string& line) {
  for (const char* start : {"** Error line ", "** Error: ", "** Error ** "})
    if (line.starts_with(start)) return true;
  return line == "** Robot disqualified!" || internal_fault(line);
}

void add(std::string& words, const std::string& line) {
  if (!words.empty()) words += ' ';
  words += line;
}

std::string bounded(std::string words) {
  if (words.size() > kMostWords) words = words.substr(0, kMostWords) + "...";
  return words;
}
}  // namespace

std::optional<std::string> compile_refusal(const std::string& listing) {
  std::istringstream in(listing);
  std::string errors, everything;
  bool compiling = false;
  for (std::string line; std::getline(in, line);) {
    const std::string text = trimmed(line);
    if (text.empty()) continue;
    compiling = compiling || text.starts_with("Compiling ");
    if (error_line(text)) add(errors, text);
    add(everything, text);
  }
  if (!errors.empty()) return bounded(errors);
  if (compiling) return std::nullopt;
  return everything.empty() ? "nessun elenco della compilazione" : bounded(everything);
}
