#include "run/controls.h"

#include <optional>

#include "core/places.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "results/refresh.h"
#include "results/held_outputs.h"
#include "results/round_sums.h"
#include "results/standings.h"
#include "run/checkpoint.h"
#include "setup/startup.h"
#include "text/words.h"

ExitMode exitmode = ExitMode::playing;

namespace {
// What the looks for a request keep between them.
struct Controls {
  std::string foreign_told;  // the stamp of the other user's command file named last
};
Controls controls;

void act_on(ExitMode request) {
  if (request != ExitMode::playing) exitmode = request;
}

// A remote command file: the standings are refreshed, then "save" or
// "quit" act. Whether there was one to act on, or the refresh's failure.
Found<bool> remote_command(Sinks& outputs, const std::string& path, bool remove_after, Count k) {
  const std::optional<std::string> word = command_word_at(path);
  if (!word) return false;
  if (std::optional<Failure> failure = aggiorna(outputs, ts.data, k)) return *failure;
  if (remove_after) platform::remove_file(in_place(Place::tournament, path));
  act_on(word_request(*word));
  return true;
}

// Another user's command file, named on standard error once, when the
// program ends (a screen may be on), unless the start named it already.
void tell_foreign(const std::string& path, const std::string& why, const std::string& stamp) {
  if (stamp == controls.foreign_told || stamp == stale_command()) return;
  controls.foreign_told = stamp;
  platform::explain_at_exit("%s: %s: lasciato com'e'", path.c_str(), why.c_str());
}

std::optional<Failure> look_at_keys(Sinks& outputs, Count k) {
  int key = console::poll_key();
  if (key < 0) return std::nullopt;
  if (std::optional<Failure> failure = aggiorna(outputs, ts.data, k)) return failure;
  act_on(key_request(key));
  return std::nullopt;
}

}  // namespace

void reset_controls() {
  exitmode = ExitMode::playing;
  controls = Controls{};
}

ExitMode key_request(int key) {
  if (key == 'S' || key == 's') return ExitMode::save;
  if (key == 'Q' || key == 'q') return ExitMode::quit;
  return ExitMode::playing;
}

ExitMode word_request(const std::string& word) {
  if (word == "save") return ExitMode::save;
  if (word == "quit") return ExitMode::quit;
  return ExitMode::playing;
}

std::optional<Failure> poll(Sinks& outputs, Count k) {
  // Ctrl-C, kill or a closed terminal: a save, as the S key asks for.
  if (platform::stop_requested()) {
    if (std::optional<Failure> failure = aggiorna(outputs, ts.data, k)) return failure;
    exitmode = ExitMode::save;
    return std::nullopt;
  }
  Found<bool> found = remote_command(outputs, kCommandFiles[0], true, k);
  if (found && !*found) found = remote_command(outputs, kCommandFiles[1], false, k);
  if (!found) return found.failure();
  // The DOS build looks at the keyboard in every poll, unless told to quit;
  // the Linux one when no command file was there and a screen is on.
  if (build::dos ? exitmode != ExitMode::quit : !*found && !ts.quiet) return look_at_keys(outputs, k);
  return std::nullopt;
}

Found<bool> entry_ended(Sinks& outputs, Count k) {
  // Before a checkpoint or a save counts it.
  if (in_rounds()) fold_round_entry(held_outputs().rounds, entry_width());
  const bool requested = exitmode != ExitMode::playing;
  const bool refresh = !requested && (ts.c + 1) % ts.matches == 0;
  const EntryEnded ended{k, ts.c, requested, exitmode == ExitMode::save, refresh};
  if (std::optional<Failure> failure = outputs.entry_ended(ended)) return *failure;
  if (requested) return false;
  if (refresh)
    if (std::optional<Failure> failure = aggiorna(outputs, ts.data, k)) return *failure;
  return true;
}

void show_progress(Count k) {
  if (ts.quiet) return;
  console::show_progress(ts.bias + ts.c + 1, ts.bias + static_cast<long>(k), in_rounds() ? "  -  " + round_text(ts.round, most_rounds()) : "");
}

// The end is ordered so that a kill at any instant leaves the finished
// tournament or its last checkpoint: the save file goes last, once the
// directory and its lock are gone.
Ending close_tournament(Sinks& outputs, Count k, bool complete) {
  const TournamentEnd end{k, complete, exitmode == ExitMode::save};
  if (std::optional<Failure> failure = outputs.ending(end)) return failed_with(std::move(*failure));
  if (std::optional<Failure> failure = finale(outputs, ts.data, complete ? 0 : k)) return failed_with(std::move(*failure));
  // After the final results: a failure there keeps the archive in the save file.
  if (std::optional<Failure> failure = outputs.ended(end)) return failed_with(std::move(*failure));
  const std::span<const std::string> robots(ts.srob.data(), static_cast<std::size_t>(ts.numrob));
  if (take_down_tournament_dir(robots) && exitmode != ExitMode::save) drop_checkpoint();
  if (exitmode == ExitMode::save) return Ending{End::saved, std::nullopt};
  if (exitmode == ExitMode::quit) return Ending{End::quit, std::nullopt};
  return Ending{};
}

std::optional<std::string> command_word_at(const std::string& path) {
  std::string refusal, stamp;
  platform::FilePtr fp{platform::open_command_file(in_place(Place::tournament, path), &refusal, &stamp)};
  if (!refusal.empty()) tell_foreign(path, refusal, stamp);
  if (!fp || stamp == stale_command()) return std::nullopt;
  std::string word;
  read_word(fp.get(), word, kCommandWordChars);
  return word;
}

std::string read_command_word(const std::string& path) { return command_word_at(path).value_or(""); }
