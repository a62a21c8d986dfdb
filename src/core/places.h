// The tournament's two places: the start directory and the tournament
// directory. Both are held open once the directory exists, and the program
// moves between them by descriptor, so that nothing is ever written or
// deleted anywhere else, even when the directory is renamed behind its back.
#pragma once
#include <cstddef>
#include <string>

// The tournament's lock file, beside its directory: held by the process
// that plays it, so that a directory left by a run that died can be told
// apart. Beside, not inside: the directory is made after the lock and
// removed before it, so that no kill at any instant leaves a directory of
// the program's without its lock file.
std::string lock_file_name();
// The log of every engine report, beside the directory too (with -t).
std::string log_file_name();

// What a tournament makes in its directory besides its robots: the
// engine's report, the command file and what a sender that died left of
// one, the DOS engine copy; and the work directories of parallel runs.
bool tournament_file(const std::string& name);
std::string work_dir_name(std::size_t slot);
bool is_work_dir_name(const std::string& name);
// Removes those files, but the engine copy, from the tournament directory,
// the current one.
void remove_tournament_files();

// Holds the start directory and the tournament directory open; called
// right after the tournament directory has been made or recovered.
void hold_places();
// Into the tournament directory, and back to the start directory.
void enter_tournament_dir();
void leave_tournament_dir();
// A tournament directory renamed or replaced while the program plays is a
// fatal error: it is looked at after every entry.
void check_tournament_dir();
// From the start directory: removes the emptied tournament directory (and
// a command file that reached it late), then its lock file, unless its name
// no longer reaches it. False, said on standard error, when the directory
// stays.
bool remove_tournament_dir();
// From the start directory: everything the tournament made in its
// directory (robots, engine copy, report, commands), then the directory and
// its lock file, as remove_tournament_dir.
bool take_down_tournament_dir();
