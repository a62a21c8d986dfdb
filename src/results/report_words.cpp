// Reading a report backwards from its end, so that a report of any length
// costs only the size of its result block.
#include "results/report_words.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "qzl/state.h"

namespace {
bool is_space(unsigned char ch) { return std::isspace(ch) != 0; }

struct Span {
  off_t start;
  off_t end;
  bool held = false;  // text already taken from the block that held the word
  std::string text;
};

std::size_t kept_length(const Span& span) {
  return std::min<std::size_t>(kSlotChars, static_cast<std::size_t>(span.end - span.start));
}

// Takes the word's text from the block in memory when the whole word lies
// in it, which spares one read per word of the result block.
void hold_if_inside(Span& span, const char* block, off_t block_start, off_t block_len) {
  if (span.start < block_start || span.end > block_start + block_len) return;
  span.text.assign(block + (span.start - block_start), kept_length(span));
  span.held = true;
}

bool read_at(int fd, char* buf, std::size_t len, off_t at) {
  std::size_t done = 0;
  while (done < len) {
    ssize_t n = ::pread(fd, buf + done, len - done, at + static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

bool read_report_tail(int fd, std::size_t wanted, ReportTail& tail) {
  tail.words.clear();
  struct stat info;
  if (::fstat(fd, &info) != 0) return false;
  std::vector<Span> spans;  // newest first
  std::array<char, 65536> buf;
  off_t pos = info.st_size;
  bool in_word = false;
  off_t word_end = 0;
  off_t block = 0;
  while (pos > 0 && spans.size() < wanted) {
    block = std::min<off_t>(static_cast<off_t>(buf.size()), pos);
    pos -= block;
    if (!read_at(fd, buf.data(), static_cast<std::size_t>(block), pos)) return false;
    for (off_t i = block - 1; i >= 0 && spans.size() < wanted; --i) {
      const bool space = is_space(static_cast<unsigned char>(buf[i]));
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
      if (!read_at(fd, it->text.data(), it->text.size(), it->start)) return false;
    }
    tail.words.push_back(std::move(it->text));
  }
  return true;
}
