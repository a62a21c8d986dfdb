// Values of switches and option lines.
#include "options/values.h"

#include <cctype>
#include <optional>

#include "platform/explain.h"
#include "text/numbers.h"
#include "text/words.h"

namespace {
// Whether text, after its leading blanks, is the decimal integer value and
// nothing else.
bool reads_as(std::string_view text, Int value) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  // Twelve digits at most keep n far from overflowing a long long; a longer text counts as not
  // matching, even one padded with zeros.
  if (text.empty() || text.size() > 12) return false;
  long long n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + (c - '0');
  }
  // The comparison is with what getval made of the text, so a number that was cut to fit Int fails
  // here too: in the DOS build 65539 is read as 3.
  return (negative ? -n : n) == value;
}

std::string trimmed(std::string value) {
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
  return value;
}
}  // namespace

bool numeric_switch(std::string_view arg, Int& field) {
  const auto equals = arg.find('=');
  if (equals == std::string_view::npos) {
    // The hint reuses what was typed: -m5 suggests -m=5, while a bare -m has no value to show and
    // suggests -m=N.
    const std::string_view value = arg.size() > 2 ? arg.substr(2) : "N";
    platform::explain("%.*s: senza '=': ignorato (si scrive %.2s=%.*s)", static_cast<int>(arg.size()), arg.data(),
                      arg.data(), static_cast<int>(value.size()), value.data());
    return false;
  }
  // The field is set before the check, so a partly numeric value still counts: -l=3x stores 3,
  // warns and returns true.
  field = getval(arg);
  if (!reads_as(arg.substr(equals + 1), field))
    platform::explain("%.*s: non e' un numero intero: letto come %ld", static_cast<int>(arg.size()), arg.data(),
                      static_cast<long>(field));
  return true;
}

bool text_switch(std::string_view arg, std::string& field) {
  if (arg.size() < 3) return false;
  field = std::string(arg.substr(3));
  return true;
}

void valued_switch(TournamentState& s, std::string_view arg,
                   void (*setter)(TournamentState&, const std::string& value, const std::string& shown)) {
  const auto equals = arg.find('=');
  if (equals == std::string_view::npos) {
    // Called only for its warning: without '=' numeric_switch returns before it writes to its
    // field.
    Int unused = 0;
    numeric_switch(arg, unused);
    return;
  }
  setter(s, std::string(arg.substr(equals + 1)), std::string(arg));
}

char line_letter(const std::string& line) {
  return line.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
}

bool has_equals(const std::string& line) { return line.find('=') != std::string::npos; }

// Without '=' find gives npos, and npos + 1 wraps to 0, so the whole line comes back; has_equals
// tells the two cases apart.
std::string after_equals(const std::string& line) { return line.substr(line.find('=') + 1); }

std::string first_line_after_equals(const std::string& line) {
  std::string value = after_equals(line);
  if (auto end = value.find_first_of("\r\n"); end != std::string::npos) value.erase(end);
  return value;
}

void set_settle(TournamentState& s, const std::string& value, const std::string& shown) {
  const std::optional<long long> p = parse_number(trimmed(value));
  // An empty result covers text that is no number, such as 9O; both bounds are exclusive, so 51
  // and 99 pass.
  if (p && *p > 50 && *p < 100) {
    s.settle = static_cast<Int>(*p);
    return;
  }
  platform::explain("%s: la confidenza va da 51 a 99 (per cento): ignorato", trimmed(shown).c_str());
}

void set_round_limit(TournamentState& s, const std::string& value, const std::string& shown) {
  std::string text = trimmed(value);
  // The suffix picks the field: 12h sets hour_limit to 12, 7 sets round_limit to 7, and the other
  // limit is left untouched. A lone h leaves an empty text, which is refused below.
  const bool hours = !text.empty() && (text.back() == 'h' || text.back() == 'H');
  if (hours) text.pop_back();
  const std::optional<long long> n = parse_number(text);
  if (!n || *n < 1 || *n > 100000) {
    platform::explain("%s: si scrive N (giri, da 1) o Hh (ore, da 1): ignorato", trimmed(shown).c_str());
    return;
  }
  (hours ? s.hour_limit : s.round_limit) = static_cast<Int>(*n);
}
