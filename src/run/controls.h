// The controls both players share: requests from the keys, signals and
// remote command files, the progress line and the closing sequence.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "model/failure.h"
#include "qzl/state.h"
#include "results/round_sums.h"
#include "results/sink.h"
#include "run/ending.h"

// How the tournament is to end, once a request has come in.
enum class ExitMode { playing, quit, save };

// What the looks for a request keep between them, held by the player for
// the tournament it plays.
struct Controls {
  // The start directory's command file as the tournament found it at its
  // start, when it was left there (see remove_stale_command): never acted on.
  std::string stale_stamp;
  ExitMode exit = ExitMode::playing;
  std::string foreign_told;  // the stamp of the other user's command file named last
};

// The remote command files a running tournament looks for: the tournament
// directory's own, then the start directory's (for every tournament there).
inline const std::array<std::string, 2> kCommandFiles = {"cmnd", std::string(build::parent) + "cmnd"};

// The first word of a remote command file, at most kCommandWordChars long,
// when there is one to act on: not another user's (named once on standard
// error, and left alone), nor the one left at the start for the
// tournaments that were playing here already (see remove_stale_command).
std::optional<std::string> command_word_at(Controls& controls, const std::string& path);
// The same, with nothing to act on as an empty word.
std::string read_command_word(Controls& controls, const std::string& path);
// What a key, or the word of a command file, asks for: playing means a
// refresh of the standings only.
ExitMode key_request(int key);
ExitMode word_request(const std::string& word);
// Looks for a request after an engine run of tournament t: signal, command
// file, key (the player then shows the time row with what it found). A
// refresh that fails is returned.
std::optional<Failure> poll(Controls& controls, const TournamentState& t, Sinks& outputs, Count k);
// After entry t.c, played whole or cut short by a request, folded into the
// round sums in rounds and told to the outputs: false when a request ends
// the tournament, after the save file of a save request; otherwise the
// entry is completed (checkpoint, and the refresh after every t.matches
// entries), true; or the failure of its refresh.
Found<bool> entry_ended(const Controls& controls, const TournamentState& t, Sinks& outputs, RoundSums& rounds, Count k);
// The progress line of entry t.c (and the round, in rounds).
void show_progress(const TournamentState& t, Count k);
// The closing sequence after the loop, however it ended: the final
// standings carry the running title of the k entries unless complete.
// How the tournament ended, for main to leave by.
Ending close_tournament(const Controls& controls, const TournamentState& t, Sinks& outputs, Count k, bool complete);
