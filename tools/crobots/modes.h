// Behaviour switches read from the environment, so tests can make the engine
// misbehave in controlled ways (see tools/README.md for the variables).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Mode { normal, exit, signal, empty, slow, hang, long_report, huge, big_word, no_block };

// Where the "Match play starting/finished." banners go: nowhere, the error
// output (as version 1.1 prints them) or the report (as version 1.2 does).
enum class Banner { none, v1_1, v1_2 };

// Where a run's random sequence comes from: the robots alone (the same
// robots always play the same matches, in any order), or the clock as the
// real engine seeds it, once per run from the whole seconds & 0xffff, so
// that only runs started in the same second with the same robots in the
// same order play the same matches.
enum class Seeding { fixed, clock };

// How a match's winner is drawn: from strengths the robots' source hashes
// give, or from strengths written in the sources (strengths.h), with a
// random sequence that also follows the run's number (ENGINE_COUNTER), so
// that the runs of X mode play matches of their own.
enum class Outcomes { hashed, strengths };

struct Settings {
  Mode mode = Mode::normal;
  Banner banner = Banner::none;
  Seeding seeding = Seeding::fixed;
  Outcomes outcomes = Outcomes::hashed;
  std::uint64_t run = 1;  // this run's number, from 1 (ENGINE_COUNTER)
  std::vector<std::string> disqualified;  // engine names that fail to compile
  std::optional<std::uint64_t> delay_ms;  // sleep before reporting
  std::optional<std::vector<std::string>> delayed_lineup;  // the delay is for its runs only
  std::uint64_t extra_lines = 100000;
  std::optional<std::uint64_t> bytes;     // default depends on the mode
  std::uint64_t seed = 0;
};

// Counts this run (ENGINE_COUNTER) and applies ENGINE_FAIL_AT, so call once.
// Returns nothing (after a message on stderr) on a bad setting.
std::optional<Settings> read_settings();

// The engine names ENGINE_DISQUALIFY gives, which fail to compile.
std::vector<std::string> disqualified_names();

// The delay of a run of the robots named (engine names, any order): none
// when the settings keep it for another lineup.
std::optional<std::uint64_t> delay_for(const Settings& settings, std::vector<std::string> names);

// Appends the run's directory and arguments to ENGINE_ARGV_LOG, if set.
void log_arguments(int argc, char** argv);

}  // namespace engine
