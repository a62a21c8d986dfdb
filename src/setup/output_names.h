// The files a tournament writes, checked against each other before any is
// written: two of them that are one file would overwrite each other.
#pragma once
#include <optional>

#include "model/failure.h"
#include "qzl/state.h"

// Once the options are known (command line, command file or save file),
// before the archive and the log are opened: two of the results file, the
// page, the archive, the log, the save file, the lock file, the tournament
// directory and the command file of s that are one file stop the start,
// both named in the failure's cause; the directory just made is taken down.
std::optional<Failure> check_output_names(const TournamentState& s);
