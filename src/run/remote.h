// The remote command sender.
#pragma once
#include <optional>

#include "core/failure.h"

// Writes the command word cm into the file cmnd of the tournament named by
// argv[2] (or of the current directory); the failure, when it cannot.
std::optional<Failure> comando(const char* cm, int argc, char** argv);
