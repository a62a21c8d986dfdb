// Start-up: stale command, banners, match table, names, save-file question.
#pragma once
#include <string>
#include <optional>
#include <vector>

#include "model/failure.h"
#include "platform/files.h"
#include "qzl/state.h"

// The start directory's command file, as senders without a name write it.
inline constexpr const char* kStartCommandFile = "cmnd";
// Removes the command file an earlier run left in the start directory,
// unless it is another user's (named on standard error, and left alone) or
// a tournament plays here that has still to read it; one that stays is
// never acted on by this tournament. What tells the one that stays from any
// later one (see platform::open_command_file); empty when none stays.
std::string remove_stale_command();
// Whether a tournament is being played from dir (its lock held), or might be.
bool tournament_playing_in(const std::string& dir);
// The match table, zero-filled; "Memoria non allocata" when it cannot be had.
std::optional<Failure> allocate_table(std::vector<signed char>& table);
// The names a tournament goes by.
struct TournamentNames {
  std::string command_file;  // the command file, with ".rob" when its name has no '.'
  std::string results;       // the results file: -d's name, or the command file's, with ".sco"
  std::string directory;     // the tournament directory, which names its other files
};
// The names from the command file's name and -d's (output, empty without
// -d): the directory is the results name without directories and from its
// first '.' on.
TournamentNames derive_names(const std::string& command_file, const std::string& output);
// The screen's banner of this version, and of Face2Face mode when f2f.
void banner_screen(const std::string& version, bool f2f);
// The save file's name: the tournament directory's followed by ".dat".
std::string save_file_name(const std::string& dir);
// Looks for the save file of s's directory and, unless s is quiet, asks
// about it; true for a new tournament. When resuming, savefile is left open
// at its first line. A save file that may not be taken fails as a fault of
// the save file.
Found<bool> choose_new_tournament(const TournamentState& s, platform::FilePtr& savefile);
// What the screen says before the tournament starts, new or resumed; a
// quiet tournament does not show it.
void show_start_messages(bool nuovo);
