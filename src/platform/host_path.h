// How a path written by the program reaches a file of the host.
#pragma once
#include <string>

namespace platform {
std::string host_path(const std::string& path);
}
