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

#include "model/failure.h"
#include "qzl/state.h"
#include "setup/savefile.h"

struct RoundSums;

// Beside the save file: the tournament directory's name followed by ".jnl".
std::string journal_file_name(const std::string& dir);
// The fingerprint of the save file of the directory dir as it is on the
// disk, and its length; empty when it cannot be read.
std::string save_file_fingerprint(const std::string& dir, long long& bytes);
// The journal's first line, for the save file of that fingerprint.
std::string journal_head(const std::string& fingerprint);
// The line of one entry that took the tournament s from before to after.
std::string journal_line(const TournamentState& s, const Played& before, const Played& after);
// From the start directory, with the save file just read into s (k entries
// left): the entries the journal completes are taken off the table and
// counted (in rounds, their runs' sums too), and the lengths of the log and
// the archive follow the last of them. Returns the entries left; a journal
// that may not be taken fails as a fault of the save file.
Found<Count> apply_journal(TournamentState& s, RoundSums& rounds, Count k);
