#include "modes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

std::optional<std::uint64_t> parse_number(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Leaves `out` empty when unset; a malformed value is reported and fails.
bool env_number(const char* name, std::optional<std::uint64_t>& out) {
  const char* text = std::getenv(name);
  if (!text) return true;
  out = parse_number(text);
  if (!out) std::fprintf(stderr, "crobots: %s is not a number: %s\n", name, text);
  return out.has_value();
}

std::optional<Mode> parse_mode(std::string_view name) {
  static constexpr std::pair<std::string_view, Mode> modes[] = {
      {"", Mode::normal},         {"normal", Mode::normal}, {"exit", Mode::exit},
      {"signal", Mode::signal},   {"empty", Mode::empty},   {"slow", Mode::slow},
      {"hang", Mode::hang},       {"long", Mode::long_report}, {"huge", Mode::huge},
      {"bigword", Mode::big_word}, {"noblock", Mode::no_block}};
  for (auto [text, mode] : modes)
    if (text == name) return mode;
  return std::nullopt;
}

std::optional<Banner> parse_banner(std::string_view name) {
  if (name.empty()) return Banner::none;
  if (name == "1.1") return Banner::v1_1;
  if (name == "1.2") return Banner::v1_2;
  return std::nullopt;
}

std::optional<Seeding> parse_seeding(std::string_view name) {
  if (name.empty() || name == "fixed") return Seeding::fixed;
  if (name == "clock") return Seeding::clock;
  return std::nullopt;
}

std::optional<Outcomes> parse_outcomes(std::string_view name) {
  if (name.empty() || name == "hashed") return Outcomes::hashed;
  if (name == "strengths") return Outcomes::strengths;
  return std::nullopt;
}

// A choice by name from the environment, unset being the empty name; an
// unknown name is reported and fails.
template <class Choice>
bool env_choice(const char* variable, std::optional<Choice> (*parse)(std::string_view), Choice& out) {
  const char* name = std::getenv(variable);
  auto choice = parse(name ? name : "");
  if (!choice) std::fprintf(stderr, "crobots: unknown %s %s\n", variable, name);
  if (choice) out = *choice;
  return choice.has_value();
}

// A comma-separated list; empty items are skipped.
std::vector<std::string> split_list(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    if (!item.empty()) items.emplace_back(item);
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
  }
  return items;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Bumps the run counter under a lock; returns this run's number (from 1).
std::optional<std::uint64_t> count_run(const char* path) {
  int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "crobots: cannot open counter %s: %s\n", path, std::strerror(errno));
    return std::nullopt;
  }
  ::flock(fd, LOCK_EX);
  char buffer[32] = {};
  ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
  std::string_view text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::uint64_t run = (text.empty() ? 0 : parse_number(text).value_or(0)) + 1;
  bool ok = ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 &&
            write_all(fd, std::to_string(run) + "\n");
  ::close(fd);
  if (!ok) std::fprintf(stderr, "crobots: cannot update counter %s\n", path);
  return run;
}

}  // namespace

std::optional<Settings> read_settings() {
  Settings settings;
  Mode mode = Mode::normal;
  if (!env_choice("ENGINE_MODE", parse_mode, mode) || !env_choice("ENGINE_BANNER", parse_banner, settings.banner) ||
      !env_choice("ENGINE_SEEDING", parse_seeding, settings.seeding) ||
      !env_choice("ENGINE_OUTCOMES", parse_outcomes, settings.outcomes))
    return std::nullopt;
  settings.disqualified = disqualified_names();

  // Without a counter every run counts as run 1.
  std::uint64_t& run = settings.run;
  if (const char* counter = std::getenv("ENGINE_COUNTER")) run = count_run(counter).value_or(1);
  std::optional<std::uint64_t> fail_at, lines, seed;
  if (!env_number("ENGINE_FAIL_AT", fail_at) || !env_number("ENGINE_DELAY_MS", settings.delay_ms) ||
      !env_number("ENGINE_LINES", lines) || !env_number("ENGINE_BYTES", settings.bytes) ||
      !env_number("ENGINE_SEED", seed))
    return std::nullopt;

  if (!fail_at || *fail_at == run) settings.mode = mode;
  // Runs of one lineup only can be slowed down (delay_for): with a fixed
  // schedule that is one known entry, whatever order the runs start in.
  if (const char* names = std::getenv("ENGINE_DELAY_ROBOTS")) {
    settings.delayed_lineup = split_list(names);
    std::sort(settings.delayed_lineup->begin(), settings.delayed_lineup->end());
  }
  // With ENGINE_MODE=slow the delay belongs to the slow runs only; otherwise
  // it slows every run down (a slow but correct engine).
  if (mode == Mode::slow && settings.mode != Mode::slow)
    settings.delay_ms.reset();
  else if ((settings.mode == Mode::slow || settings.delayed_lineup) && !settings.delay_ms)
    settings.delay_ms = 500;
  settings.extra_lines = lines.value_or(settings.extra_lines);
  settings.seed = seed.value_or(0);
  return settings;
}

std::vector<std::string> disqualified_names() {
  const char* names = std::getenv("ENGINE_DISQUALIFY");
  return names ? split_list(names) : std::vector<std::string>{};
}

std::optional<std::uint64_t> delay_for(const Settings& settings, std::vector<std::string> names) {
  if (!settings.delayed_lineup) return settings.delay_ms;
  std::sort(names.begin(), names.end());
  if (names != *settings.delayed_lineup) return std::nullopt;
  return settings.delay_ms;
}

void log_arguments(int argc, char** argv) {
  const char* path = std::getenv("ENGINE_ARGV_LOG");
  if (!path) return;
  std::error_code ec;
  std::string line = std::filesystem::current_path(ec).filename().string();
  for (int i = 1; i < argc; ++i) line += std::string("\t") + argv[i];
  // A run started as a Slurm job step says which one.
  if (const char* step = std::getenv("SLURM_STEP_ID")) line += std::string("\tSLURM_STEP_ID=") + step;
  line += '\n';
  // One O_APPEND write per run keeps lines whole.
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 || !write_all(fd, line)) std::fprintf(stderr, "crobots: cannot write %s\n", path);
  if (fd >= 0) ::close(fd);
}

}  // namespace engine
