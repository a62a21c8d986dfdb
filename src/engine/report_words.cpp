// Reading a report backwards from its end, so that a report of any length
// costs only the size of its result block.
#include "engine/report_words.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/reading.h"
#include "qzl/state.h"

namespace {
bool is_space(unsigned char ch) { return std::isspace(ch) != 0; }

struct Span {
  long long start;
  long long end;
  bool held = false;  // text already taken from the block that held the word
  std::string text;
};

std::size_t kept_length(const Span& span) {
  return std::min<std::size_t>(kSlotChars, static_cast<std::size_t>(span.end - span.start));
}

// Takes the word's text from the block in memory when the whole word lies
// in it, which spares one read per word of the result block.
void hold_if_inside(Span& span, const char* block, long long block_start, long long block_len) {
  if (span.start < block_start || span.end > block_start + block_len) return;
  span.text.assign(block + (span.start - block_start), kept_length(span));
  span.held = true;
}

}  // namespace

bool read_report_tail(int fd, std::size_t wanted, ReportTail& tail) {
  tail.words.clear();
  tail.line_end = false;
  const long long size = platform::reading_size(fd);
  if (size < 0) return false;
  std::vector<Span> spans;  // newest first
  std::array<char, 65536> buf;
  long long pos = size;
  bool in_word = false;
  long long word_end = 0;
  long long block = 0;
  while (pos > 0 && spans.size() < wanted) {
    block = std::min<long long>(static_cast<long long>(buf.size()), pos);
    pos -= block;
    if (!platform::read_at(fd, buf.data(), static_cast<std::size_t>(block), pos)) return false;
    for (long long i = block - 1; i >= 0 && spans.size() < wanted; --i) {
      const bool space = is_space(static_cast<unsigned char>(buf[i]));
      if (space && !in_word && spans.empty() && buf[i] == '\n') tail.line_end = true;
      if (!space && !in_word) {
        in_word = true;
        word_end = pos + i + 1;
      } else if (space && in_word) {
        in_word = false;
        spans.push_back(Span{pos + i + 1, word_end, false, {}});
        hold_if_inside(spans.back(), buf.data(), pos, block);
      }
    }
  }
  if (in_word && spans.size() < wanted) {
    spans.push_back(Span{0, word_end, false, {}});
    hold_if_inside(spans.back(), buf.data(), pos, block);
  }
  for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
    if (!it->held) {
      it->text.assign(kept_length(*it), '\0');
      if (!platform::read_at(fd, it->text.data(), it->text.size(), it->start)) return false;
    }
    tail.words.push_back(std::move(it->text));
  }
  return true;
}

bool head_holds(int fd, std::string_view text, std::size_t within) {
  const long long size = platform::reading_size(fd);
  if (size <= 0) return false;
  std::string head(static_cast<std::size_t>(std::min<long long>(size, static_cast<long long>(within))), '\0');
  return platform::read_at(fd, head.data(), head.size(), 0) && head.find(text) != std::string::npos;
}
