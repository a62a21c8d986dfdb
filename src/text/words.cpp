// Stream readers shared by the command file, the save file and remote commands.
#include "text/words.h"

#include <cctype>

#include "qzl/state.h"

namespace {
// The cast matters for text[i], a char that may be negative: std::isspace is undefined for
// negative values other than EOF.
bool is_space(int ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }
}

bool read_word(std::FILE* fp, std::string& word, std::size_t max) {
  word.clear();
  int ch = std::getc(fp);
  while (ch != EOF && is_space(ch)) ch = std::getc(fp);
  if (ch == EOF) return false;
  for (; ch != EOF && !is_space(ch); ch = std::getc(fp))
    if (word.size() < max) word += static_cast<char>(ch);
  // Leave the delimiter to the next read, as a scanf conversion does.
  if (ch != EOF) std::ungetc(ch, fp);
  return true;
}

std::optional<long long> parse_number(std::string_view word) {
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  // Refuses an empty word and a lone sign. At most 18 digits, leading zeros included, keep value
  // within long long, so the loop cannot overflow.
  if (i == word.size() || word.size() - i > 18) return std::nullopt;
  long long value = 0;
  for (; i < word.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return std::nullopt;
    value = value * 10 + (word[i] - '0');
  }
  return negative ? -value : value;
}

bool read_line(std::FILE* fp, std::string& line) {
  line.clear();
  // The line feed counts towards the limit. A longer line comes back in pieces, one per call, and
  // only its last piece ends in a line feed.
  while (line.size() < static_cast<std::size_t>(kOptionRead)) {
    int ch = std::getc(fp);
    if (ch == EOF) break;
    line += static_cast<char>(ch);
    if (ch == '\n') break;
  }
  return !line.empty();
}

long line_at(std::FILE* fp, long offset) {
  const long here = std::ftell(fp);
  if (here < 0 || std::fseek(fp, 0, SEEK_SET) != 0) return 0;
  long line = 1;
  for (long i = 0; i < offset; ++i) {
    const int ch = std::getc(fp);
    if (ch == EOF) break;
    if (ch == '\n') ++line;
  }
  return std::fseek(fp, here, SEEK_SET) == 0 ? line : 0;
}

long line_of_word(std::FILE* fp, const std::string& word) {
  const long end = std::ftell(fp);
  // The read left the stream just behind the word, so going back by its length finds its start.
  // For a word cut at max this lands inside it, still on the same line, as no word holds a line
  // feed.
  return end < 0 ? 0 : line_at(fp, end - static_cast<long>(word.size()));
}

std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && is_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_space(text[i])) ++i;
    // White space at the end of the text leaves an empty run here, which is no word.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string join_words(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}
