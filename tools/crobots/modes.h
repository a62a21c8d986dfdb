// Behaviour switches read from the environment, so tests can make the engine
// misbehave in controlled ways (see tools/README.md for the variables).
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

enum class Mode { normal, exit, signal, empty, slow, hang, long_report, huge, big_word, no_block };

struct Settings {
  Mode mode = Mode::normal;
  std::optional<std::uint64_t> delay_ms;  // sleep before reporting
  std::uint64_t extra_lines = 100000;
  std::optional<std::uint64_t> bytes;     // default depends on the mode
  std::uint64_t seed = 0;
};

// Counts this run (ENGINE_COUNTER) and applies ENGINE_FAIL_AT, so call once.
// Returns nothing (after a message on stderr) on a bad setting.
std::optional<Settings> read_settings();

// Appends the run's directory and arguments to ENGINE_ARGV_LOG, if set.
void log_arguments(int argc, char** argv);

}  // namespace engine
