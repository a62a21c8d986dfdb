// The tournament loop, its controls and the closing sequence.
#pragma once
#include <string>

#include "qzl/state.h"

enum ExitMode : char { kPlaying = 0, kQuit = 1, kSave = 2 };

// The first word of a remote command file, at most kCommandWordChars long.
std::string read_command_word(const std::string& path);
// Plays entries 0 to k-1 and closes the tournament; does not return.
[[noreturn]] void play(Count k);
