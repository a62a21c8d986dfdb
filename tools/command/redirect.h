// Applies a line's redirections to this process's stdin and stdout, so the
// built-ins and the programs started from here both use them.
#pragma once

#include "line.h"

namespace dos {

bool apply_redirections(const CommandLine& line);  // reports failures

}  // namespace dos
