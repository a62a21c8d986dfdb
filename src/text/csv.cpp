#include "text/csv.h"

#include <cstring>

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

// Without a quote the fields are the stretches between commas, up to the
// line end (LF, or CR LF).
Line LineSplitter::split(std::string_view line) {
  fields_.clear();
  if (std::memchr(line.data(), '"', line.size())) return split_quoted(line);
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  for (std::size_t comma; (comma = line.find(',')) != std::string_view::npos; line.remove_prefix(comma + 1))
    fields_.push_back(line.substr(0, comma));
  fields_.push_back(line);
  return Line::whole;
}

// As next_record reads a record: the fields go unquoted into the buffer,
// made large enough first so that no view moves.
Line LineSplitter::split_quoted(std::string_view line) {
  unquoted_.clear();
  unquoted_.reserve(line.size());
  std::size_t start = 0;
  const auto end_field = [&] {
    fields_.emplace_back(unquoted_.data() + start, unquoted_.size() - start);
    start = unquoted_.size();
  };
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      if (ch != '"') {
        unquoted_ += ch;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        unquoted_ += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      end_field();
    } else if (ch == '\n' || (ch == '\r' && i + 2 == line.size() && line[i + 1] == '\n')) {
      break;
    } else {
      unquoted_ += ch;
    }
  }
  if (quoted) {
    fields_.clear();
    return Line::unclosed;
  }
  end_field();
  return Line::whole;
}
}  // namespace csv
