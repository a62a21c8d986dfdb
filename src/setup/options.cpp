// Each option line is decided by its first character alone.
#include "setup/options.h"

#include <cctype>

#include "options/option_table.h"
#include "options/values.h"
#include "platform/explain.h"
#include "text/words.h"

namespace {
// A line of the command file that is no option (a misspelt letter, a blank
// before it, a robot past the count) is ignored, and said so; blank lines
// say nothing.
void ignored_line(const TournamentState& s, std::string line) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  if (line.find_first_not_of(" \t") == std::string::npos) return;
  platform::explain("%s: riga \"%s\" ignorata: non e' un'opzione", s.robstring.c_str(), line.c_str());
}
}  // namespace

void apply_command_option(TournamentState& s, const std::string& line) {
  const Option* option = command_option(line_letter(line));
  if (!option)
    ignored_line(s, line);
  else if (in_this_build(*option))
    option->from_command(s, line);
}

void apply_saved_option(TournamentState& s, const std::string& line) {
  const Option* option = saved_option(line_letter(line));
  if (option && in_this_build(*option)) option->from_saved(s, line);
}

bool read_option_line(std::FILE* fp, std::string& line) {
  if (!read_line(fp, line)) return false;
  // A launcher line, a file name (results, page, archive) and a counting
  // command are read whole, however long: a piece of them must not act as
  // a line.
  if (const char l = line_letter(line); read_whole(l) || l == 'J')
    for (std::string rest; line.back() != '\n' && read_line(fp, rest);) line += rest;
  return true;
}

void read_command_options(TournamentState& s, std::FILE* fp) {
  for (std::string line; read_option_line(fp, line);) apply_command_option(s, line);
}
