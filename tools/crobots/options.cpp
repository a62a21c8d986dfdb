/*
 * Turns the command line into Options in one pass, starting from the struct's defaults. A switch
 * carries its number in the same word, other words become robots, and the first bad count ends the
 * parse.
 */
#include "options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace engine {

namespace {

std::optional<long> parse_count(std::string_view digits) {
  long value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Parsing stops at the first character that is no digit, so 12x fails on the end check, and a
  // bare -m fails because its text is empty.
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 1) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    if (word == "-c") {
      options.compile_only = true;
    } else if (word.size() > 1 && word[0] == '-') {
      // Unknown switches such as -g change nothing here.
      if (word[1] != 'm' && word[1] != 'l') continue;
      auto count = parse_count(word.substr(2));
      if (!count) {
        std::fprintf(stderr, "crobots: bad %s in %s\n", word[1] == 'm' ? "match count" : "cycle limit", argv[i]);
        return std::nullopt;
      }
      (word[1] == 'm' ? options.matches : options.cycle_limit) = *count;
    } else {
      // A lone "-" lands here too, as a robot name.
      options.robots.emplace_back(word);
    }
  }
  if (options.robots.empty()) {
    std::fprintf(stderr, "usage: crobots [-lN] [-mN] robot.r...\n");
    return std::nullopt;
  }
  return options;
}

}  // namespace engine
