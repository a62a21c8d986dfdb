// The COPY built-in: copy SRC [DEST], DEST being a file or a directory.
#pragma once

#include <string>
#include <vector>

namespace dos {

int copy_command(const std::vector<std::string>& arguments);  // host paths

}  // namespace dos
