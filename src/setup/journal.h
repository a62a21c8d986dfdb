// The journal beside a checkpoint's save file: one line per entry completed
// since that save file was written, appended as the tournament plays, so
// that a checkpoint costs the same however many entries are left. The save
// file it continues is named in its first line by its fingerprint; a
// journal of any other save file is passed over. The lines are applied in
// order as long as each one follows the last and the log and the archive
// still hold what it counts.
#pragma once
#include <cstdio>
#include <string>

#include "core/failure.h"
#include "qzl/state.h"
#include "setup/savefile.h"

// Beside the save file: the tournament's name followed by ".jnl".
std::string journal_file_name();
// The fingerprint of the save file as it is on the disk, and its length;
// empty when it cannot be read.
std::string save_file_fingerprint(long long& bytes);
// The journal's first line, for the save file of that fingerprint.
std::string journal_head(const std::string& fingerprint);
// The line of one entry that took the tournament from before to after.
std::string journal_line(const Played& before, const Played& after);
// From the start directory, with the save file just read (k entries left):
// the entries the journal completes are taken off the table and counted,
// and the lengths of the log and the archive follow the last of them.
// Returns the entries left; a journal that may not be taken fails as a
// fault of the save file.
Found<Count> apply_journal(Count k);
