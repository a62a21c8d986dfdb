// Comma-separated records as RFC 4180 writes them: fields quoted when they
// must be (or always, when asked), a quote inside doubled, CR LF after each
// record. The reader takes LF alone as a line end too, and reads only
// complete records: a last record without its line end is not one.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace csv {
// The record end the writer puts after every record.
inline constexpr std::string_view kLineEnd = "\r\n";
// text as one field: in quotes when quote is set or when it holds a comma,
// a quote, a CR or an LF.
std::string field(std::string_view text, bool quote = false);
// Reads the record that starts at offset at of text into fields and moves
// at past its line end. False, with at unchanged, when no complete record
// starts there (the text ends first, or inside quotes).
bool next_record(std::string_view text, std::size_t& at, std::vector<std::string>& fields);

// How the line that starts at an offset reads as one record.
enum class Line {
  whole,     // a record
  unclosed,  // a quote opened on the line does not close on it
  torn,      // the text ends before the line does
};
// Reads the record on the line that starts at offset at of text, for files
// whose fields never hold a line end, and moves at past the line end; a
// stray quote then spoils its own line only. torn leaves at unchanged;
// unclosed leaves fields empty.
Line next_line(std::string_view text, std::size_t& at, std::vector<std::string>& fields);

// The fields of one line as next_line reads them, split in place: views
// into the line, or, where a field has quotes, into the splitter's own
// buffer; valid until the next split. No string is made per field.
class LineSplitter {
 public:
  // line: one line, its line end included (the text's last line may lack
  // it). Line::unclosed (and no fields) when a quote does not close on it.
  Line split(std::string_view line);
  const std::vector<std::string_view>& fields() const { return fields_; }

 private:
  Line split_quoted(std::string_view line);
  std::vector<std::string_view> fields_;
  std::string unquoted_;
};

// The lines of a text that comes in pieces (blocks of a file): each whole
// line, its line end included, is handed to take once, as a view valid
// during the call. Only a line that runs across pieces is gathered, in a
// buffer of its own: the text is never held.
class LineFeed {
 public:
  template <class Take>
  void feed(std::string_view piece, Take&& take) {
    if (!carry_.empty()) {
      const std::size_t end = piece.find('\n');
      if (end == std::string_view::npos) {
        carry_.append(piece);
        return;
      }
      carry_.append(piece.substr(0, end + 1));
      take(std::string_view(carry_));
      carry_.clear();
      piece.remove_prefix(end + 1);
    }
    for (std::size_t end; (end = piece.find('\n')) != std::string_view::npos; piece.remove_prefix(end + 1))
      take(piece.substr(0, end + 1));
    carry_.assign(piece);
  }
  // What followed the last line end: a torn last line, or nothing.
  std::string_view rest() const { return carry_; }
  void clear() { carry_.clear(); }

 private:
  std::string carry_;
};
}  // namespace csv
