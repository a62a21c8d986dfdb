// Finding a row of the option table, and the save file's option lines.
#include "options/option_table.h"

#include <cctype>

namespace {
// The first row for which has is true, or nullptr.
template <class Has>
const Option* find_row(Has has) {
  for (const Option& option : option_table())
    if (has(option)) return &option;
  return nullptr;
}
}  // namespace

bool in_this_build(const Option& option) { return !(build::dos && option.linux_only); }

const Option* switch_option(char letter) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return lower == '\0' ? nullptr : find_row([&](const Option& o) { return o.switch_letter == lower; });
}

const Option* command_option(char letter) {
  return letter == '\0' ? nullptr : find_row([&](const Option& o) { return o.command_letter == letter; });
}

const Option* saved_option(char letter) {
  return letter == '\0' ? nullptr : find_row([&](const Option& o) { return o.saved_letter == letter; });
}

bool read_whole(char letter) {
  return letter != '\0' && find_row([&](const Option& o) {
           return o.whole_line && (o.command_letter == letter || o.saved_letter == letter);
         }) != nullptr;
}

// A line end in such a value would add lines of the sender's making (a
// launcher line, say) that a resume obeys.
bool saved_on_a_line(const Option& option) { return option.text_switch && option.saved_letter != '\0'; }

std::string launcher_lines(const TournamentState& s) {
  // Each line fits one read of kOptionRead characters, its line end
  // included, so that a reader of lines in pieces sees only E lines; a
  // word too long for that has a line of its own.
  std::string lines, line;
  for (const auto& word : s.launcher) {
    if (!line.empty() && line.size() + 1 + word.size() + 1 > static_cast<std::size_t>(kOptionRead)) {
      lines += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "E=" : " ") + word;
  }
  return line.empty() ? lines : lines + line + "\n";
}

std::string saved_option_lines(const TournamentState& s, const SavedLengths& lengths) {
  std::string lines;
  for (const Option& option : option_table())
    if (option.write && in_this_build(option)) option.write(s, lengths, lines);
  return lines;
}
