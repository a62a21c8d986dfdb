// Stand-in for the crobots battle engine: "compiles" the robots named on the
// command line, plays the matches with reproducible outcomes and writes the
// report to stdout. Environment switches (modes.h) make it misbehave.
#include "battle.h"
#include "modes.h"
#include "options.h"
#include "report.h"
#include "robot_check.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

constexpr std::uint64_t default_huge_bytes = 2ULL << 30;
constexpr std::uint64_t default_word_bytes = 10ULL << 20;

}  // namespace

int main(int argc, char** argv) {
  log_arguments(argc, argv);
  auto settings = read_settings();
  if (!settings) return 2;

  switch (settings->mode) {
    case Mode::exit: return 3;
    case Mode::signal: ::kill(::getpid(), SIGKILL); return 1;
    case Mode::empty: return 0;
    case Mode::hang:
      for (;;) ::pause();
    case Mode::big_word:
      write_big_word(settings->bytes.value_or(default_word_bytes));
      return finish_output() ? 0 : 1;
    default: break;
  }

  auto options = parse_options(argc, argv);
  if (!options) return 2;
  if (settings->delay_ms) std::this_thread::sleep_for(std::chrono::milliseconds(*settings->delay_ms));

  // A failed compile leaves only the compiler's messages, which is how the
  // manager recognises it; the status stays 0 like the real engine's.
  std::vector<Robot> robots;
  bool compiled = true;
  for (const auto& file : options->robots) {
    Compiled result = compile_robot(file);
    if (result.error) {
      std::printf("%s\n", result.error->c_str());
      compiled = false;
    }
    robots.push_back({file, std::move(result.source)});
  }
  if (!compiled) return finish_output() ? 0 : 1;

  Battle battle = fight(robots, options->matches, settings->seed);
  if (settings->mode == Mode::huge) write_filler(settings->bytes.value_or(default_huge_bytes));
  write_matches(robots, battle);
  if (settings->mode == Mode::long_report) write_extra_matches(robots, options->matches + 1, settings->extra_lines);
  if (settings->mode != Mode::no_block) write_result_block(robots, battle);
  return finish_output() ? 0 : 1;
}
