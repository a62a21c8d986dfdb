// The tournament loop, its controls and the closing sequence.
#pragma once
#include <string>

#include "qzl/state.h"

enum ExitMode : char { kPlaying = 0, kQuit = 1, kSave = 2 };

// The first word of a remote command file, at most kCommandWordChars long.
std::string read_command_word(const std::string& path);
// Plays entries 0 to k-1 and closes the tournament; does not return.
[[noreturn]] void play(Count k);

// The steps of the loop, shared by the sequential and the parallel player.
extern char exitmode;
// Looks for a request after an engine run: signal, command file, key.
void poll(Count k);
// The progress line of entry c.
void show_progress(Count k);
// The closing sequence after the loop, however it ended.
[[noreturn]] void close_tournament();
