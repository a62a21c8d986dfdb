// The sequential player: one engine run at a time.
#pragma once
#include "qzl/state.h"

// Plays entries 0 to k-1 and closes the tournament; does not return.
[[noreturn]] void play(Count k);
