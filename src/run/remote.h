// The remote command sender.
#pragma once
#include <optional>
#include <string>

#include "model/failure.h"

// Writes the command word cm into the file cmnd of the tournament named by
// argv[2] (or of the current directory), after the banner of version; the
// failure, when it cannot.
std::optional<Failure> comando(const std::string& version, const char* cm, int argc, char** argv);
