// Finding and running external programs the DOS way.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dos {

// NAME.exe, NAME.com, then NAME, in the current directory and then in each
// PATH directory (only in the given directory when NAME contains a '/').
// Any regular file qualifies: DOS has no execute bit.
std::optional<std::string> find_program(const std::string& name);

// Runs it and waits; its exit status, or 128+signal when it was killed.
int run_program(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace dos
