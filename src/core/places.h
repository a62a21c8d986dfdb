// The tournament's two places: the start directory and the tournament
// directory. Both are held open once the directory exists, and every name
// in the tournament directory is reached through its descriptor, so that
// nothing is ever written or deleted anywhere else, even when the directory
// is renamed behind the program's back. The program never changes its own
// directory: it stays the start directory, and every child enters its
// directory itself.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "model/failure.h"
#include "platform/files.h"

enum class Place { start, tournament };
// A name in one of the places, as the platform reaches it: through the
// place's descriptor once held (before, from the process's own directory:
// nothing of the tournament directory is reached before it is held).
platform::At in_place(Place place, const std::string& name);

// The tournament's lock file, beside its directory: held by the process
// that plays it, so that a directory left by a run that died can be told
// apart. Beside, not inside: the directory is made after the lock and
// removed before it, so that no kill at any instant leaves a directory of
// the program's without its lock file. dir: the tournament directory.
std::string lock_file_name(const std::string& dir);
// The log of every engine report, beside the directory dir too (with -t).
std::string log_file_name(const std::string& dir);

// What a tournament makes in its directory besides its robots: the
// engine's report, the command file and what a sender that died left of
// one, the DOS engine copy; and the work directories of parallel runs.
bool tournament_file(const std::string& name);
std::string work_dir_name(std::size_t slot);
bool is_work_dir_name(const std::string& name);
// Removes those files, but the engine copy, from the tournament directory.
void remove_tournament_files();

// Holds the start directory and the tournament directory dir open; called
// right after the tournament directory has been made or recovered, and
// named by dir from then on. Either one that cannot be opened stops the
// start.
std::optional<Failure> hold_places(const std::string& dir);
// As hold_places, for the directory the set-up has just made or is about
// to recover, so that nothing it places or removes there lands elsewhere:
// the tournament directory is the descriptor tournament, already opened
// (-1: opened now through the start directory's descriptor), and never a
// symbolic link that took its name. The same failures as hold_places.
std::optional<Failure> hold_own_places(const std::string& dir, int tournament = -1);
// Lets go of both places: their descriptors closed, neither held any more,
// so that names are reached from the process's own directory again, as
// before hold_places (a process that holds a new tournament after one).
void release_places();
// A tournament directory renamed or replaced while the program plays
// stops it: it is looked at after every entry.
std::optional<Failure> check_tournament_dir();
// From the start directory: removes the emptied tournament directory (and
// a command file that reached it late), then its lock file, unless its name
// no longer reaches it. False, said on standard error, when the directory
// stays.
bool remove_tournament_dir();
// Everything the tournament made in its directory (the robots, by their
// engine names, engine copy, report, commands), then the directory and its
// lock file, as remove_tournament_dir.
bool take_down_tournament_dir(std::span<const std::string> robots);
