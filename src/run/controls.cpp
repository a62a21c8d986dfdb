#include "run/controls.h"

#include <optional>

#include "core/places.h"
#include "model/settings.h"
#include "platform/explain.h"
#include "platform/files.h"
#include "platform/robots.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "results/refresh.h"
#include "results/round_sums.h"
#include "results/standings.h"
#include "run/checkpoint.h"
#include "text/words.h"

namespace {
void act_on(Controls& controls, ExitMode request) {
  if (request != ExitMode::playing) controls.exit = request;
}

// A remote command file: the standings are refreshed, then "save" or
// "quit" act. Whether there was one to act on, or the refresh's failure.
Found<bool> remote_command(Controls& controls, const TournamentState& t, Sinks& outputs, const std::string& path,
                           bool remove_after, Count k) {
  const std::optional<std::string> word = command_word_at(controls, path);
  if (!word) return false;
  if (std::optional<Failure> failure = aggiorna(outputs, t.data, k)) return *failure;
  if (remove_after) platform::remove_file(in_place(Place::tournament, path));
  act_on(controls, word_request(*word));
  return true;
}

// Another user's command file, named on standard error once, when the
// program ends (a screen may be on), unless the start named it already.
void tell_foreign(Controls& controls, const std::string& path, const std::string& why, const std::string& stamp) {
  if (stamp == controls.foreign_told || stamp == controls.stale_stamp) return;
  controls.foreign_told = stamp;
  platform::explain_at_exit("%s: %s: lasciato com'e'", path.c_str(), why.c_str());
}

std::optional<Failure> look_at_keys(Controls& controls, const TournamentState& t, Sinks& outputs, Count k) {
  int key = console::poll_key();
  if (key < 0) return std::nullopt;
  if (std::optional<Failure> failure = aggiorna(outputs, t.data, k)) return failure;
  act_on(controls, key_request(key));
  return std::nullopt;
}

}  // namespace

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

std::optional<Failure> poll(Controls& controls, const TournamentState& t, Sinks& outputs, Count k) {
  // Ctrl-C, kill or a closed terminal: a save, as the S key asks for.
  if (platform::stop_requested()) {
    if (std::optional<Failure> failure = aggiorna(outputs, t.data, k)) return failure;
    controls.exit = ExitMode::save;
    return std::nullopt;
  }
  Found<bool> found = remote_command(controls, t, outputs, kCommandFiles[0], true, k);
  if (found && !*found) found = remote_command(controls, t, outputs, kCommandFiles[1], false, k);
  if (!found) return found.failure();
  // The DOS build looks at the keyboard in every poll, unless told to quit;
  // the Linux one when no command file was there and a screen is on.
  if (build::dos ? controls.exit != ExitMode::quit : !*found && !t.quiet) return look_at_keys(controls, t, outputs, k);
  return std::nullopt;
}

Found<bool> entry_ended(const Controls& controls, const TournamentState& t, Sinks& outputs, RoundSums& rounds, Count k) {
  // Before a checkpoint or a save counts it.
  if (in_rounds(t)) fold_round_entry(rounds, entry_width(t));
  const bool requested = controls.exit != ExitMode::playing;
  const bool refresh = !requested && (t.c + 1) % t.matches == 0;
  const EntryEnded ended{k, t.c, requested, controls.exit == ExitMode::save, refresh};
  if (std::optional<Failure> failure = outputs.entry_ended(ended)) return *failure;
  if (requested) return false;
  if (refresh)
    if (std::optional<Failure> failure = aggiorna(outputs, t.data, k)) return *failure;
  return true;
}

void show_progress(const TournamentState& t, Count k) {
  if (t.quiet) return;
  console::show_progress(t.bias + t.c + 1, t.bias + static_cast<long>(k),
                         in_rounds(t) ? "  -  " + round_text(t.round, most_rounds(t)) : "");
}

// The end is ordered so that a kill at any instant leaves the finished
// tournament or its last checkpoint: the save file goes last, once the
// directory and its lock are gone.
Ending close_tournament(const Controls& controls, const TournamentState& t, Sinks& outputs, Count k, bool complete) {
  const TournamentEnd end{k, complete, controls.exit == ExitMode::save};
  if (std::optional<Failure> failure = outputs.ending(end)) return failed_with(std::move(*failure));
  if (std::optional<Failure> failure = finale(outputs, t.data, complete ? 0 : k)) return failed_with(std::move(*failure));
  // After the final results: a failure there keeps the archive in the save file.
  if (std::optional<Failure> failure = outputs.ended(end)) return failed_with(std::move(*failure));
  const std::span<const std::string> robots(t.srob.data(), static_cast<std::size_t>(t.numrob));
  if (take_down_tournament_dir(robots) && controls.exit != ExitMode::save) drop_checkpoint(t);
  if (controls.exit == ExitMode::save) return Ending{End::saved, std::nullopt};
  if (controls.exit == ExitMode::quit) return Ending{End::quit, std::nullopt};
  return Ending{};
}

std::optional<std::string> command_word_at(Controls& controls, const std::string& path) {
  std::string refusal, stamp;
  platform::FilePtr fp{platform::open_command_file(in_place(Place::tournament, path), &refusal, &stamp)};
  if (!refusal.empty()) tell_foreign(controls, path, refusal, stamp);
  if (!fp || stamp == controls.stale_stamp) return std::nullopt;
  std::string word;
  read_word(fp.get(), word, kCommandWordChars);
  return word;
}

std::string read_command_word(Controls& controls, const std::string& path) {
  return command_word_at(controls, path).value_or("");
}
