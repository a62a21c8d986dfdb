// Stand-in for the DOS command interpreter, run as COMSPEC by the DOS build:
//   command /c LINE
// It maps DOS paths to host paths, applies < > >> redirections, offers the
// COPY built-in and otherwise runs the named program. No shell is involved.
#include "copy.h"
#include "dos_path.h"
#include "launch.h"
#include "line.h"
#include "redirect.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string first = argc > 1 ? argv[1] : "";
  if (first.size() < 2 || lower(first.substr(0, 2)) != "/c") {
    std::fprintf(stderr, "usage: command /c LINE\n");
    return 1;
  }
  // The line may arrive as one word or spread over several ("/ccopy" too).
  std::string text = first.substr(2);
  for (int i = 2; i < argc; ++i) {
    if (!text.empty()) text += ' ';
    text += argv[i];
  }

  auto line = dos::parse_line(text);
  if (!line) {
    std::fprintf(stderr, "Syntax error\n");
    return 1;
  }
  if (!dos::apply_redirections(*line)) return 1;
  if (line->words.empty()) return 0;

  std::vector<std::string> arguments;
  for (std::size_t i = 1; i < line->words.size(); ++i) arguments.push_back(dos::to_host_path(line->words[i]));
  if (lower(line->words[0]) == "copy") return dos::copy_command(arguments);

  auto program = dos::find_program(dos::to_host_path(line->words[0]));
  if (!program) {
    std::fprintf(stderr, "Bad command or file name\n");
    return 1;
  }
  return dos::run_program(*program, arguments);
}
