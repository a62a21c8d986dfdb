#include "report.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {

// Large blocks keep multi-gigabyte reports quick to produce.
constexpr std::size_t chunk_size = 1 << 20;

void write_repeated(const std::string& chunk, std::uint64_t bytes) {
  while (bytes > 0) {
    std::size_t n = bytes < chunk.size() ? static_cast<std::size_t>(bytes) : chunk.size();
    if (std::fwrite(chunk.data(), 1, n, stdout) != n) return;
    bytes -= n;
  }
}

}  // namespace

void write_matches(const std::vector<Robot>& robots, const Battle& battle) {
  for (std::size_t m = 0; m < battle.matches.size(); ++m) {
    const auto& winners = battle.matches[m];
    std::printf("Match %zu:", m + 1);
    if (winners.size() == 1) {
      std::printf(" %s wins\n", robots[winners[0]].name.c_str());
      continue;
    }
    std::printf(" tie");
    for (std::size_t i : winners) std::printf(" %s", robots[i].name.c_str());
    std::printf("\n");
  }
}

void write_extra_matches(const std::vector<Robot>& robots, long first, std::uint64_t count) {
  for (std::uint64_t k = 0; k < count; ++k) {
    const Robot& robot = robots[k % robots.size()];
    std::printf("Match %llu: %s wins\n", static_cast<unsigned long long>(first + k), robot.name.c_str());
  }
}

void write_result_block(const std::vector<Robot>& robots, const Battle& battle) {
  std::printf("\n");
  for (std::size_t i = 0; i < robots.size(); ++i) {
    std::printf("%zu: %s wins=%ld ties=%ld\n", i + 1, robots[i].name.c_str(), battle.tallies[i].wins,
                battle.tallies[i].ties);
  }
}

void write_filler(std::uint64_t bytes) {
  const std::string line = "filler: the arena is quiet, robots are scanning for targets.\n";
  std::string chunk;
  while (chunk.size() + line.size() <= chunk_size) chunk += line;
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

bool finish_output() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace engine
