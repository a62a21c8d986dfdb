// Stand-in for the crobots battle engine: "compiles" the robots named on the
// command line, plays the matches with reproducible outcomes and writes the
// report to stdout. Environment switches (modes.h) make it misbehave.
#include "battle.h"
#include "compile_only.h"
#include "modes.h"
#include "options.h"
#include "report.h"
#include "robot_check.h"
#include "strengths.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

constexpr std::uint64_t default_huge_bytes = 2ULL << 30;
constexpr std::uint64_t default_word_bytes = 10ULL << 20;

// The engine calls a robot by its file name without the directories.
std::string engine_name(const std::string& file) { return file.substr(file.rfind('/') + 1); }

// A failed compile leaves only the compiler's messages, which is how the
// manager recognises it; the status stays 0 like the real engine's. A
// disqualified robot compiles "wrongly" the real engine's way instead: it
// is left out and the others move up into its position. False on a failed
// compile; `lineup` gets the robots that play.
bool compile_lineup(const std::vector<std::string>& files, const Settings& settings, std::vector<Robot>& lineup) {
  bool compiled = true;
  for (const auto& file : files) {
    Compiled result = compile_robot(file);
    if (result.error) {
      std::printf("%s\n", result.error->c_str());
      compiled = false;
      continue;
    }
    Robot robot{engine_name(file), std::move(result.source)};
    if (std::find(settings.disqualified.begin(), settings.disqualified.end(), robot.name) !=
        settings.disqualified.end())
      write_disqualified();
    else
      lineup.push_back(std::move(robot));
  }
  return compiled;
}

// How this run's matches are drawn. The real engine seeds once per run from
// the clock's whole seconds & 0xffff, and then the order of the robots on
// the command line changes the matches too.
Draw run_draw(const Settings& settings, const std::vector<Robot>& lineup) {
  Draw draw;
  draw.seed = settings.seed;
  if (settings.outcomes == Outcomes::strengths) {
    draw.seed ^= settings.run << 32;
    draw.weights = match_weights(lineup);
  }
  if (settings.seeding == Seeding::clock) {
    draw.seed = (draw.seed << 16) + (static_cast<std::uint64_t>(std::time(nullptr)) & 0xffff);
    draw.in_order = true;
  }
  return draw;
}

// Plays the matches and writes the report, with what the settings add.
void play(const Settings& settings, const Options& options, const std::vector<Robot>& lineup) {
  Battle battle = fight(lineup, options.matches, options.cycle_limit, run_draw(settings, lineup));
  if (settings.mode == Mode::huge) write_filler(settings.bytes.value_or(default_huge_bytes));
  std::FILE* banners = settings.banner == Banner::v1_2 ? stdout : settings.banner == Banner::v1_1 ? stderr : nullptr;
  if (banners) std::fputs("\nMatch play starting.\n", banners);
  if (settings.mode == Mode::long_report) write_extra_lines(lineup, settings.extra_lines);
  write_matches(lineup, battle, options.robots.size(), settings.mode != Mode::no_block);
  if (banners) std::fputs("\nMatch play finished.\n\n", banners);
}

}  // namespace

int main(int argc, char** argv) {
  // A compile-only run plays no match: the match runs' switches, counter
  // and argument log are not its own.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "-c") {
      const auto options = parse_options(argc, argv);
      return options ? compile_only(options->robots, disqualified_names()) : 2;
    }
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
  std::vector<std::string> names;
  for (const auto& file : options->robots) names.push_back(engine_name(file));
  if (auto delay = delay_for(*settings, names)) std::this_thread::sleep_for(std::chrono::milliseconds(*delay));

  std::vector<Robot> lineup;
  if (!compile_lineup(options->robots, *settings, lineup)) return finish_output() ? 0 : 1;
  if (lineup.empty()) {
    finish_output();
    std::fprintf(stderr, "crobots: cannot play without at least 2 good robots.\n");
    return 1;
  }
  if (lineup.size() == 1) {
    // The real engine names the first file given, even a disqualified one.
    std::fprintf(stderr, "crobots: only one robot, cloning another from %s.\n", options->robots[0].c_str());
    lineup.push_back(lineup[0]);
  }

  play(*settings, *options, lineup);
  return finish_output() ? 0 : 1;
}
