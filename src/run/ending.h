// How a tournament ended, handed back to main, which alone leaves the
// process by it.
#pragma once
#include <optional>
#include <utility>

#include "model/failure.h"

enum class End {
  finished,  // every entry played (a request may have come with the last)
  saved,     // stopped by a save request, the save file written
  quit,      // stopped by a quit request, nothing kept
  failed,    // a failure: the tournament cannot go on
};

struct Ending {
  End how = End::finished;
  std::optional<Failure> failure;  // failed: what a run, a reader or a writer found
};

inline Ending failed_with(Failure failure) { return Ending{End::failed, std::move(failure)}; }
