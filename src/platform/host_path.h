// How a path written by the program reaches a file of the host.
#pragma once
#include <string>

#include <cstdio>

namespace platform {
std::string host_path(const std::string& path);
// fopen of a host path, with open_file's 'n' and 'o' rules.
std::FILE* host_fopen(const std::string& host, const std::string& mode);
// The bytes of a text file on this build (CR LF line ends on DOS).
std::string file_text(const std::string& text);
}
