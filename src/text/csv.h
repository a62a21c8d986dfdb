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
}  // namespace csv
