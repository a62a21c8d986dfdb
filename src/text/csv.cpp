#include "text/csv.h"

namespace csv {
std::string field(std::string_view text, bool quote) {
  if (!quote && text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
  return out;
}

bool next_record(std::string_view text, std::size_t& at, std::vector<std::string>& fields) {
  fields.assign(1, std::string());
  bool quoted = false;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char ch = text[i];
    if (quoted) {
      if (ch != '"') {
        fields.back() += ch;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    if (ch == '"') {
      // A quote opens a quoted stretch anywhere; RFC 4180 puts it only at
      // the start of a field, and a stray one is read as Python's csv does.
      quoted = true;
    } else if (ch == ',') {
      fields.emplace_back();
    } else if (ch == '\n' || (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      at = i + (ch == '\r' ? 2 : 1);
      return true;
    } else {
      fields.back() += ch;
    }
  }
  return false;
}

Line next_line(std::string_view text, std::size_t& at, std::vector<std::string>& fields) {
  const std::size_t end = text.find('\n', at);
  if (end == std::string_view::npos) return Line::torn;
  const std::string_view line = text.substr(at, end + 1 - at);
  at = end + 1;
  std::size_t read = 0;
  if (next_record(line, read, fields) && read == line.size()) return Line::whole;
  fields.clear();
  return Line::unclosed;
}
}  // namespace csv
