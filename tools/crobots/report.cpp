/*
 * Prints match results and padding to stdout through C stdio. The writers return no status, since
 * the stream remembers a failed write; finish_output therefore has to be called after the last of
 * them.
 */
#include "report.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {

// Large blocks keep multi-gigabyte reports quick to produce.
constexpr std::size_t chunk_size = 1 << 20;

// Cycles through the chunk until the count is used up. The chunk may be empty only when bytes is
// 0, or n would stay 0 and the loop would not end.
void write_repeated(const std::string& chunk, std::uint64_t bytes) {
  while (bytes > 0) {
    std::size_t n = bytes < chunk.size() ? static_cast<std::size_t>(bytes) : chunk.size();
    if (std::fwrite(chunk.data(), 1, n, stdout) != n) return;
    bytes -= n;
  }
}

struct Tally {
  long wins = 0;
  long ties = 0;
};

// Two positions to a line: a tab after each one but the second.
const char* separator(std::size_t index) { return index == 1 ? "\n" : "\t"; }

}  // namespace

void write_disqualified() { std::fputs("  ** Robot disqualified!\n\n", stdout); }

void write_matches(const std::vector<Robot>& robots, const Battle& battle, std::size_t slots, bool scores) {
  std::vector<Tally> running(robots.size());
  for (std::size_t m = 0; m < battle.size(); ++m) {
    const Match& match = battle[m];
    std::printf("\nMatch %6zu:  cycles = %ld:\n  Survivors:\n", m + 1, match.cycles);
    for (std::size_t k = 0; k < match.survivors.size(); ++k) {
      // Survivors are zero-based indexes into robots, and damage runs parallel to survivors, by k
      // and not by i.
      std::size_t i = match.survivors[k];
      std::printf("   (%zu)%14s: damage=%% %ld  %s", i + 1, robots[i].name.c_str(), match.damage[k], separator(i));
      // A lone survivor wins and two or more tie; mutual destruction changes no tally.
      if (match.survivors.size() == 1) ++running[i].wins;
      else ++running[i].ties;
    }
    std::fputs(match.survivors.empty() ? "mutual destruction\n" : "\n", stdout);
    if (!scores) continue;

    std::fputs("  Cumulative score:\n", stdout);
    for (std::size_t i = 0; i < slots; ++i) {
      // With 2 robots and 4 slots, positions 3 and 4 get a blank name and zeros.
      Tally tally = i < robots.size() ? running[i] : Tally{};
      std::printf("   (%zu)%14s: wins=%ld ties=%ld  %s", i + 1, i < robots.size() ? robots[i].name.c_str() : "",
                  tally.wins, tally.ties, separator(i));
    }
    std::fputc('\n', stdout);
  }
}

void write_extra_lines(const std::vector<Robot>& robots, std::uint64_t count) {
  for (std::uint64_t k = 0; k < count; ++k) {
    // The modulo needs at least one robot whenever count is above 0.
    std::size_t i = k % robots.size();
    std::printf("   (%zu)%14s: damage=%% 0  \n", i + 1, robots[i].name.c_str());
  }
}

void write_filler(std::uint64_t bytes) {
  const std::string line = "filler: the arena is quiet, robots are scanning for targets.\n";
  std::string chunk;
  while (chunk.size() + line.size() <= chunk_size) chunk += line;
  // The chunk is 17189 lines of 61 bytes, 1048529 in all. For 2000000 bytes, one chunk goes out
  // whole and 951471 bytes remain: 951470 of filler and the newline.
  std::uint64_t whole = bytes - bytes % chunk.size();
  write_repeated(chunk, whole);
  // The remainder still ends in a newline so the result block starts a line.
  std::uint64_t rest = bytes - whole;
  if (rest > 0) {
    write_repeated(chunk.substr(0, static_cast<std::size_t>(rest - 1)), rest - 1);
    std::fputc('\n', stdout);
  }
}

void write_big_word(std::uint64_t bytes) {
  std::string chunk;
  for (std::size_t i = 0; i < chunk_size; ++i) chunk += static_cast<char>('a' + i % 26);
  write_repeated(chunk, bytes);
}

// The flush comes first so that errors in writing buffered text show up in ferror as well.
bool finish_output() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace engine
