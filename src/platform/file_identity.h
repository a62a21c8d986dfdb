// Whether two names reach one file, as the program names files.
#pragma once
#include <string>

namespace platform {
// Two existing files are one when they are the same file of the host (by
// any link); names of files not made yet, when they name one place (their
// directories resolved, the names compared as the build compares them).
bool same_file(const std::string& a, const std::string& b);
}  // namespace platform
