// Each option line is decided by its first character alone.
#include "setup/options.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "platform/explain.h"
#include "qzl/state.h"
#include "text/numbers.h"
#include "text/words.h"

namespace {
char letter(const std::string& line) {
  return line.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
}

bool has_equals(const std::string& line) { return line.find('=') != std::string::npos; }

std::string after_equals(const std::string& line) { return line.substr(line.find('=') + 1); }

void set_matches(const std::string& line) {
  if (!has_equals(line)) return;
  ts.matches = getval(line);
  if (ts.matches == 0) ts.matches = 100;
}


// K=n: seconds between checkpoints (0: none), unless -k gave them.
void set_checkpoints(const std::string& line) {
  if (has_equals(line) && ts.checkpoint_secs < 0) ts.checkpoint_secs = getval(line) < 0 ? 0 : getval(line);
}

// U=n: seconds an engine run may last (0: no limit), unless -u gave them.
void set_run_limit(const std::string& line) {
  if (has_equals(line) && ts.run_secs < 0) ts.run_secs = getval(line) < 0 ? 0 : getval(line);
}

// S=P: the confidence of a tournament in rounds, unless -s gave it.
void set_settle_line(const std::string& line) {
  if (has_equals(line) && ts.settle == 0) set_settle(after_equals(line), line);
}

// N=N or N=Hh: the rounds' limit, unless -n gave one.
void set_limit_line(const std::string& line) {
  if (has_equals(line) && ts.round_limit < 0 && ts.hour_limit == 0) set_round_limit(after_equals(line), line);
}

// L=n and A=n of a save file: the length in bytes of the log and of the
// archive when it was written.
void set_saved_bytes(const std::string& line, long long& field) {
  if (!has_equals(line)) return;
  std::string value = after_equals(line);
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  if (auto bytes = parse_number(value); bytes && *bytes >= 0) field = *bytes;
}

// G=FILE: the results page, unless -g named it; A=FILE of a command file
// and R=FILE of a save file: the results archive, unless -a named it. Each
// is the rest of its line.
void set_named_file(const std::string& line, std::string& field, bool named) {
  if (!has_equals(line) || named) return;
  field = after_equals(line);
  if (auto end = field.find_first_of("\r\n"); end != std::string::npos) field.erase(end);
}

void set_fileout(const std::string& line) {
  if (!has_equals(line)) return;
  set_named_file(line, ts.fileout, false);
  ts.isfileout = 1;
}

// The counting command keeps its line end; the log set-up removes it.
void set_extcount(const std::string& line) {
  if (has_equals(line) && ts.extcount.empty()) ts.extcount = after_equals(line);
}
// E=COMMAND ARGS adds its words to the engine launcher, unless -e named it.
// The DOS build has no launcher and ignores the line.
void add_launcher(const std::string& line) {
  if constexpr (build::dos) return;
  if (!has_equals(line) || ts.etest) return;
  for (auto& word : split_words(after_equals(line))) ts.launcher.push_back(std::move(word));
}
}  // namespace

namespace {
// A line of the command file that is no option (a misspelt letter, a blank
// before it, a robot past the count) is ignored, and said so; blank lines
// say nothing.
void ignored_line(std::string line) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  if (line.find_first_not_of(" \t") == std::string::npos) return;
  platform::explain("%s: riga \"%s\" ignorata: non e' un'opzione", ts.robstring.c_str(), line.c_str());
}
}  // namespace

void apply_command_option(const std::string& line) {
  switch (letter(line)) {
    case 'L': if (has_equals(line) && ts.limrob == 0) ts.limrob = getval(line); break;
    case 'M': set_matches(line); break;
    case 'X': ts.rep = 0; break;
    case 'D': set_fileout(line); break;
    case 'T': ts.log = LogMode::fresh; break;
    case 'O': ts.ordine = 1; break;
    case 'C': set_extcount(line); break;
    case 'K': set_checkpoints(line); break;
    case 'U': set_run_limit(line); break;
    case 'E': add_launcher(line); break;
    case 'G': set_named_file(line, ts.pagefile, ts.gtest); break;
    case 'A': set_named_file(line, ts.archive, !ts.archive.empty()); break;
    case 'S': set_settle_line(line); break;
    case 'N': set_limit_line(line); break;
    default: ignored_line(line); break;
  }
}

namespace {
// A D= line of a save file without a name can only be a cut one (the save
// writes it only with a name): the derived results file stays.
bool names_file(const std::string& line) {
  if (!has_equals(line)) return false;
  std::string name = after_equals(line);
  return !name.empty() && name[0] != '\r' && name[0] != '\n';
}
}  // namespace

void apply_saved_option(const std::string& line) {
  switch (letter(line)) {
    case 'M': set_matches(line); break;
    case 'X': ts.rep = 0; break;
    case 'D': if (names_file(line)) set_fileout(line); break;
    case 'T': ts.log = LogMode::continued; break;
    case 'C': set_extcount(line); break;
    case 'K': set_checkpoints(line); break;
    case 'U': set_run_limit(line); break;
    case 'L': set_saved_bytes(line, ts.saved_log_bytes); break;
    case 'A': set_saved_bytes(line, ts.saved_archive_bytes); break;
    case 'R': set_named_file(line, ts.archive, !ts.archive.empty()); break;
    case 'E': add_launcher(line); break;
    case 'G': set_named_file(line, ts.pagefile, ts.gtest); break;
    case 'S': set_settle_line(line); break;
    case 'N': set_limit_line(line); break;
    default: break;
  }
}

bool read_option_line(std::FILE* fp, std::string& line) {
  if (!read_line(fp, line)) return false;
  // A launcher line, a file name (results, page, archive) and a counting
  // command are read whole, however long: a piece of them must not act as
  // a line.
  if (const char l = letter(line); l == 'E' || l == 'D' || l == 'C' || l == 'G' || l == 'A' || l == 'R' || l == 'J')
    for (std::string rest; line.back() != '\n' && read_line(fp, rest);) line += rest;
  return true;
}

void read_command_options(std::FILE* fp) {
  for (std::string line; read_option_line(fp, line);) apply_command_option(line);
}

namespace {
std::string trimmed(std::string value) {
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
  return value;
}
}  // namespace

void set_settle(const std::string& value, const std::string& shown) {
  const std::optional<long long> p = parse_number(trimmed(value));
  if (p && *p > 50 && *p < 100) {
    ts.settle = static_cast<Int>(*p);
    return;
  }
  platform::explain("%s: la confidenza va da 51 a 99 (per cento): ignorato", trimmed(shown).c_str());
}

void set_round_limit(const std::string& value, const std::string& shown) {
  std::string text = trimmed(value);
  const bool hours = !text.empty() && (text.back() == 'h' || text.back() == 'H');
  if (hours) text.pop_back();
  const std::optional<long long> n = parse_number(text);
  if (!n || *n < 1 || *n > 100000) {
    platform::explain("%s: si scrive N (giri, da 1) o Hh (ore, da 1): ignorato", trimmed(shown).c_str());
    return;
  }
  (hours ? ts.hour_limit : ts.round_limit) = static_cast<Int>(*n);
}

std::string launcher_lines() {
  // Each line fits one read of kOptionRead characters, its line end
  // included, so that a reader of lines in pieces sees only E lines; a
  // word too long for that has a line of its own.
  std::string lines, line;
  for (const auto& word : ts.launcher) {
    if (!line.empty() && line.size() + 1 + word.size() + 1 > static_cast<std::size_t>(kOptionRead)) {
      lines += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "E=" : " ") + word;
  }
  return line.empty() ? lines : lines + line + "\n";
}
